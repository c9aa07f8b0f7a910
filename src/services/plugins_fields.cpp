// PluginsManager's fields as tools read and set them by name.
#include "platform/field_visitor.h"
#include "services/plugins_manager.h"

namespace {

using platform::FieldJson;

FieldJson AdView(const std::optional<platform::Ad>& ad) {
  if (!ad) return nullptr;
  FieldJson v = FieldJson::object();
  v["zoneId"] = ad->zoneId;
  v["id"] = ad->id;
  return v;
}

// A stored ad can only be forgotten, as when it has been shown.
std::string ClearAd(std::optional<platform::Ad>& ad, const FieldJson& v) {
  if (!v.is_null()) return "takes only null (forgets the stored ad)";
  ad.reset();
  return "";
}

}  // namespace

void PluginsManager::Describe(platform::FieldVisitor<PluginsManager>& v) {
  using M = PluginsManager;
  v("gemsToAward", &M::gemsToAward);
  v("currentGemsInSession", &M::currentGemsInSession);
  v.Derived(
      "interstitialAd", [](M& m) { return AdView(m.interstitialAd); },
      [](M& m, const FieldJson& value) { return ClearAd(m.interstitialAd, value); });
  v.Derived(
      "RewardedAd", [](M& m) { return AdView(m.RewardedAd); },
      [](M& m, const FieldJson& value) { return ClearAd(m.RewardedAd, value); });
}
