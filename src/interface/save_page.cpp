/*
 * Moves progress between devices as a text code and resets it, with a question before anything is
 * replaced. Copy and SaveToFile send out the code built by CurrentCode; Paste brings one in
 * through Offer, which checks it and holds it. Offer and Reset only open the confirm card and note
 * in asking_ what is being asked. Confirm acts on that note, and Cancel clears both the note and
 * the held code.
 */
#include "interface/save_page.h"

#include "interface/ui_manager.h"
#include "platform/scene.h"
#include "record/record_codec.h"
#include "record/save_manager.h"
#include "record/side_store.h"

SavePage* SavePage::instance = nullptr;

namespace {

// Shown of a code on the page: its start (the whole is on the clipboard or in the file).
constexpr size_t kCodeShown = 28;

platform::IApplication* App(const platform::Component& c) { return c.scene().services.app; }

int64_t UtcOffset(const platform::Component& c) {
  platform::IClock* clock = c.scene().services.clock;
  return clock ? clock->UtcOffsetTicks() : 0;
}

}  // namespace

void SavePage::Awake() { instance = this; }

void SavePage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Runs each time the page is shown, so the code reflects the progress of that moment, and a
// question left open earlier is dropped along with its held code.
void SavePage::OnEnable() {
  const std::string code = CurrentCode();
  if (codeLabel) codeLabel->text = code.empty() ? "" : code.substr(0, kCodeShown) + "...";
  if (saveFileButton) saveFileButton->SetActive(App(*this) && App(*this)->CanSaveTextFiles());
  // Three answers are possible: kept, not kept, or unknown, which leaves the label blank. No
  // application service counts as unknown.
  const std::optional<bool> kept = App(*this) ? App(*this)->StorageKeptForGood() : std::nullopt;
  if (keptLabel)
    keptLabel->text = !kept  ? ""
                      : *kept ? "This browser keeps your progress for good."
                              : "This browser may clear your progress when short of space: copy your code to keep it "
                                "safe.";
  Cancel();
  Say("");
}

// Empty until a gymnast is chosen (player is 0 or less), which Copy and SaveToFile take as nothing
// to hand out. Otherwise the code carries the encoded record plus the side store's data, or empty
// side data when there is no store.
std::string SavePage::CurrentCode() {
  if (!SaveManager::instance || !SaveManager::data || SaveManager::data->player <= 0) return "";
  std::vector<uint8_t> bytes;
  EncodeRecord(*SaveManager::data, UtcOffset(*SaveManager::instance), bytes);
  const SideStoreData none;
  return MakeSaveCode(bytes, (SideStore::instance ? SideStore::instance->data() : none).Encode());
}

void SavePage::Copy() {
  const std::string code = CurrentCode();
  if (code.empty()) return Say("Choose a gymnast first: there is no progress to copy yet.");
  platform::IApplication* app = App(*this);
  Say(app && app->CopyText(code) ? "The save code is copied. Paste it into the game on the other device."
                                 : "This device offers no clipboard to copy to.");
}

void SavePage::SaveToFile() {
  const std::string code = CurrentCode();
  if (code.empty()) return Say("Choose a gymnast first: there is no progress to save yet.");
  platform::IApplication* app = App(*this);
  // An empty path stands for failure, whether there is no application service or the write did not
  // succeed.
  const std::string path = app ? app->SaveTextFile("SaveCode", code + "\n") : "";
  Say(path.empty() ? "The save code could not be written to a file." : "Saved to " + path);
}

void SavePage::Paste() {
  platform::IApplication* app = App(*this);
  if (!app) return;
  // The answer may arrive after this page is gone, so the callback looks up the current instance
  // instead of capturing this one.
  app->AskForText("Paste the save code to import", [](const std::string& text) {
    if (instance) instance->Offer(text);
  });
}

void SavePage::Offer(const std::string& code) {
  SaveCodeContents contents;
  if (std::string error = ReadSaveCode(code, UtcOffset(*this), contents); !error.empty()) {
    // A bad code also drops an offer accepted before it, so the card cannot go on to import the
    // older one.
    Cancel();
    return Say("This code can't be imported: " + error + ". Nothing was changed.");
  }
  const SaveGameData& r = contents.record;
  const std::string energy = UIManager::instance ? UIManager::instance->ValueFormat(r.currentEnergy)
                                                 : std::to_string(r.currentEnergy);
  offered_ = std::move(contents);
  Say("");
  Ask(Asking::import,
      "This code holds level " + std::to_string(r.currentLevel) + ", prestige " + std::to_string(r.prestige) + ", " +
          energy + " energy and the " + (r.player == 1 ? "male" : "female") +
          " gymnast. Play on from it? Your progress now is kept as a backup.",
      "Import");
}

void SavePage::Reset() {
  Say("");
  Ask(Asking::reset, "Reset all progress and start again from the very beginning?", "Reset");
}

// A reset takes two confirmations: the first moves reset to resetAgain and reuses the card for the
// second question. An import takes one.
void SavePage::Confirm() {
  switch (asking_) {
    case Asking::nothing: return;
    case Asking::reset:
      Ask(Asking::resetAgain,
          "Are you sure? Your gymnast, moves, skills, energy and gems all start over. "
          "Your progress now is kept as a backup.",
          "Yes, reset");
      return;
    case Asking::resetAgain:
    case Asking::import: {
      const bool importing = asking_ == Asking::import;
      // The offer is taken out first because Cancel clears it. It is filled whenever asking_ is
      // import, as Offer sets both; for a reset it is ignored, even if an earlier paste left one.
      const std::optional<SaveCodeContents> offer = std::move(offered_);
      const std::vector<uint8_t> bytes = importing ? offer->bytes : SaveManager::NewRecordBytes();
      // Closing the question before the record is replaced means another press of the button finds
      // nothing to confirm.
      Cancel();
      // On success the game starts again from the new record once this frame is over; the
      // statistics and achievements a code carries join the device player's before that, and
      // what belongs to the run (a challenge) is the code's, or none for a reset.
      const std::string error = SaveManager::ReplaceRecord(bytes, importing ? "before-import" : "before-reset");
      // The side data is touched only once the record has been replaced, so a failure leaves both
      // as they were. A code without side data merges an empty set, as a reset does.
      if (error.empty() && SideStore::instance)
        SideStore::instance->Merge(importing && offer->side ? *offer->side : SideStoreData{}, ImportedSideKeys());
      Say(error.empty() ? (importing ? "Imported. The game starts again..." : "Reset. The game starts again...")
                        : "Nothing was changed: " + error + ".");
      return;
    }
  }
}

// The status line is left alone, so a message can be shown after cancelling.
void SavePage::Cancel() {
  asking_ = Asking::nothing;
  offered_.reset();
  if (confirmCard) confirmCard->SetActive(false);
}

void SavePage::Ask(Asking what, const std::string& question, const std::string& confirm) {
  asking_ = what;
  if (questionLabel) questionLabel->text = question;
  if (confirmCaption) confirmCaption->text = confirm;
  if (confirmCard) confirmCard->SetActive(true);
}

void SavePage::Say(const std::string& text) {
  if (statusLabel) statusLabel->text = text;
}
