#pragma once
// The Save page of the gear's panel: the record as a save code to copy (and, on a desktop, to
// save to a file); a pasted code, whose contents are shown before it is imported; and a reset
// of all progress behind two confirmations. An import or a reset keeps the record it replaces
// and starts the game again. Where the device can say, it tells whether the progress is kept for
// good.
#include <optional>
#include <string>

#include "platform/components.h"
#include "platform/ui.h"
#include "record/save_code.h"

class SavePage : public platform::Component {
 public:
  static SavePage* instance;

  // What the confirmation card is asking.
  enum class Asking { nothing, import, reset, resetAgain };

  // Set by the scene.
  platform::Text* codeLabel = nullptr;        // the start of the record's code
  platform::Text* statusLabel = nullptr;      // what the last action did, or what went wrong
  platform::Text* keptLabel = nullptr;        // whether the device keeps the progress for good
  platform::GameObject* saveFileButton = nullptr;  // shown where saved files are in reach
  platform::GameObject* confirmCard = nullptr;     // the question and its two buttons
  platform::Text* questionLabel = nullptr;
  platform::Text* confirmCaption = nullptr;   // the caption of the card's confirm button

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // The live record's save code now.
  static std::string CurrentCode();
  // "Copy code": the code to the clipboard.
  void Copy();
  // "Save to file": the code as a text file, where the status then says.
  void SaveToFile();
  // "Paste a code": asks for a code, then Offer.
  void Paste();
  // Reads a code: a good one is shown on the card for confirmation, a bad one says what is wrong.
  void Offer(const std::string& code);
  // "Reset progress": asks, then asks again.
  void Reset();
  // The card's confirm button: the import, or the next step of the reset.
  void Confirm();
  // The card's cancel button: nothing changes.
  void Cancel();

  Asking asking() const { return asking_; }

 private:
  void Ask(Asking what, const std::string& question, const std::string& confirm);
  void Say(const std::string& text);

  Asking asking_ = Asking::nothing;
  std::optional<SaveCodeContents> offered_;
};
