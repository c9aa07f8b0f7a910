// The 3D set. World units are metres, y up, +z away from the camera. The gymnast performs at
// (-0.25, 0.05, 0) on the training floor; the camera trails it from -z. The training equipment and
// the competition scenery stand behind the gymnast, where both camera framings see them.
#include <string>
#include <vector>

#include "economy/currency_manager.h"
#include "interface/effects.h"
#include "interface/ui_manager.h"
#include "performance/animation_events.h"
#include "performance/animation_manager.h"
#include "performance/camera_follow_player.h"
#include "performance/clip_table.h"
#include "performance/game_scene_manager.h"
#include "platform/components.h"
#include "record/mesh_names.h"
#include "scene/scene_parts.h"
#include "scene/widgets.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

constexpr Vec3 kGymnastSpot{-0.25f, 0.05f, 0};
constexpr Vec3 kGymnastAngles{0, 130, 0};
constexpr Vec3 kFloorCentre{0, 0, 1};
constexpr Vec3 kFacingCamera{0, 180, 0};

constexpr Color kSkinBase{1, 1, 1, 1};                 // the shade comes from "_Metallic"
constexpr Color kMatBlue{0.26f, 0.42f, 0.80f, 1};
constexpr Color kStandNavy{0.16f, 0.19f, 0.32f, 1};
constexpr Color kGem = palette::kGold;

constexpr int kGemPoolSize = 20;
constexpr float kGemLifetime = 2.5f;
// A light body: a tap's upward push throws it about half a metre high.
constexpr float kGemMass = 0.6f;
constexpr float kGemSize = 0.09f;

platform::Material Paint(Color c) {
  platform::Material m;
  m.color = c;
  return m;
}

GameObject* Place(platform::Scene& scene, const std::string& name, GameObject* parent, Vec3 pos, Vec3 angles = {}) {
  GameObject* obj = scene.CreateObject(name, parent);
  obj->transform.localPosition = pos;
  obj->transform.SetLocalEulerAngles(angles);
  return obj;
}

// An object drawn with a named mesh and one material.
GameObject* Prop(platform::Scene& scene, const std::string& name, GameObject* parent, Vec3 pos, Vec3 angles,
                 const char* meshName, Color color, Vec3 size = {1, 1, 1}) {
  GameObject* obj = Place(scene, name, parent, pos, angles);
  obj->AddComponent<platform::Renderer>(meshName, std::vector<platform::Material>{Paint(color)}, size);
  return obj;
}

// The two materials of a gymnast: skin (its shade in "_Metallic") and outfit.
std::vector<platform::Material> GymnastMaterials() {
  platform::Material skin = Paint(kSkinBase);
  skin.SetFloat("_Metallic", 0);
  return {skin, Paint(palette::kDefaultOutfit)};
}

void BuildCamera(SceneParts& parts) {
  GameObject* obj = Place(parts.scene, "Main Camera", nullptr, {kGymnastSpot.x, 0.4f, -1.5f});
  auto* camera = obj->AddComponent<platform::Camera>();
  camera->fieldOfView = 60;
  camera->aspect = platform::kReferenceWidth / platform::kReferenceHeight;
  camera->background = {0.05f, 0.06f, 0.11f, 1};
  obj->AddComponent<CameraFollowPlayer>();
  parts.scene.mainCamera = camera;
  parts.mainCamera = camera;
  parts.ui->uiCam = camera;
}

void BuildTrainingSet(SceneParts& parts, GameObject* set) {
  platform::Scene& s = parts.scene;
  // The floor the gymnast stands on: a block whose top is at 0.05.
  // Deep enough that its border stays behind both camera positions (z -1.5 and -3).
  GameObject* floor = Prop(s, "Floor", set, kFloorCentre, {}, mesh::kFloorMat, palette::kFloorBlue);
  floor->transform.localScale = {7, 0.1f, 12};
  parts.ui->floor = floor;

  GameObject* backdrops = Place(s, "Backdrops", set, {});
  for (int i = 0; i < 5; ++i) {
    GameObject* b = Prop(s, "Backdrop_" + std::to_string(i + 1), backdrops, kFloorCentre, {}, mesh::kBackdrops[i],
                         palette::kWhite);
    parts.stage->backdrops.push_back(b);
  }

  GameObject* equipment = Place(s, "Equipment", set, {});
  Prop(s, "Equipment_Beam", equipment, {0.65f, 0.05f, 2.6f}, {0, -12, 0}, mesh::kBeam, palette::kWhite);
  Prop(s, "Equipment_Vault", equipment, {-1.35f, 0.05f, 2.3f}, {0, 90, 0}, mesh::kVault, palette::kWhite);
  Prop(s, "Equipment_Bars", equipment, {-0.55f, 0.05f, 3.9f}, {}, mesh::kBars, palette::kWhite);
  Prop(s, "Equipment_Rings", equipment, {1.25f, 0.05f, 4.3f}, {}, mesh::kRings, palette::kWhite);
  // Landing mats under the beam and beyond the vault.
  Prop(s, "Equipment_Mat_Beam", equipment, {0.65f, 0.1f, 2.6f}, {0, -12, 0}, mesh::kBox, kMatBlue, {1.9f, 0.1f, 0.9f});
  Prop(s, "Equipment_Mat_Vault", equipment, {-1.35f, 0.11f, 3.2f}, {}, mesh::kBox, kMatBlue, {0.9f, 0.12f, 1.3f});
  parts.stage->equipment = equipment;
}

void BuildCompetitionSet(SceneParts& parts, GameObject* set) {
  platform::Scene& s = parts.scene;
  GameObject* assets = Place(s, "TournamentAssets", set, {});
  Prop(s, "JudgesTable", assets, {kGymnastSpot.x, 0.05f, 2.2f}, {}, mesh::kJudgesTable, palette::kNavyLight);
  Prop(s, "Podium", assets, {0.8f, 0.05f, 3.0f}, {0, -15, 0}, mesh::kPodium, palette::kWhite);
  Prop(s, "Stands", assets, {kGymnastSpot.x, 0.2f, 4.3f}, {}, mesh::kBox, kStandNavy, {3.6f, 0.4f, 1.0f});

  struct FigureSpot {
    const char* name;
    Vec3 pos;
    Color shirt;
  };
  const FigureSpot figures[] = {
      {"Judge_1", {-0.85f, 0.05f, 2.6f}, {0.20f, 0.22f, 0.30f, 1}},
      {"Judge_2", {-0.25f, 0.05f, 2.6f}, {0.20f, 0.22f, 0.30f, 1}},
      {"Judge_3", {0.35f, 0.05f, 2.6f}, {0.20f, 0.22f, 0.30f, 1}},
      {"Fan_1", {-1.45f, 0.4f, 4.3f}, {0.90f, 0.30f, 0.30f, 1}},
      {"Fan_2", {-0.85f, 0.4f, 4.3f}, {0.30f, 0.60f, 0.95f, 1}},
      {"Fan_3", {-0.25f, 0.4f, 4.3f}, {1.00f, 0.80f, 0.25f, 1}},
      {"Fan_4", {0.35f, 0.4f, 4.3f}, {0.45f, 0.80f, 0.40f, 1}},
      {"Fan_5", {0.95f, 0.4f, 4.3f}, {0.70f, 0.40f, 0.90f, 1}},
  };
  for (const FigureSpot& f : figures) {
    GameObject* figure = Prop(s, f.name, assets, f.pos, kFacingCamera, mesh::kFigure, f.shirt);
    figure->AddComponent<platform::Animator>()->controller = &FigureController();
  }
  parts.stage->tournamentAssets = assets;
}

// A performing gymnast: animator, clip-event receiver and its two-material body.
GameObject* BuildGymnast(SceneParts& parts, const std::string& name, const char* meshName,
                         platform::Renderer** renderer) {
  GameObject* g = Place(parts.scene, name, nullptr, kGymnastSpot, kGymnastAngles);
  auto* animator = g->AddComponent<platform::Animator>();
  animator->controller = &GymnastController();
  g->AddComponent<AnimationEvents>();
  *renderer = g->AddComponent<platform::Renderer>(meshName, GymnastMaterials());
  parts.anim->anims.push_back(animator);
  return g;
}

void BuildTournamentEffects(SceneParts& parts, GameObject* competition) {
  platform::Scene& s = parts.scene;
  // In front of the gymnast, toward the camera, so thrown gems fly across the view.
  parts.currency->currencySpawnPoint = Place(s, "CurrencySpawnPoint", nullptr, {kGymnastSpot.x, 0.35f, -0.6f});

  GameObject* pool = Place(s, "GemPool", nullptr, {});
  for (int i = 0; i < kGemPoolSize; ++i) {
    GameObject* gem = Prop(s, "Gem_" + std::to_string(i + 1), pool, {}, {}, mesh::kGem, kGem,
                           {kGemSize, kGemSize, kGemSize});
    auto* body = gem->AddComponent<platform::Rigidbody>();
    body->mass = kGemMass;
    body->angularVelocity = {90, 240, 0};
    auto* lifetime = gem->AddComponent<DestroyOverTime>();
    lifetime->destroyTime = kGemLifetime;
    lifetime->destroy = false;
    gem->SetActive(false);
    parts.currency->tournamentCurrency.push_back(body);
  }

  // Part of the competition scenery, so it leaves with it at the level-up.
  GameObject* confetti = Place(s, "ConfettiFX", competition, {});
  Prop(s, "Confetti_Front", confetti, {kGymnastSpot.x, 1.0f, -0.7f}, {}, mesh::kConfetti, palette::kWhite,
       {2.0f, 2.0f, 0.8f});
  Prop(s, "Confetti_Back", confetti, {kGymnastSpot.x, 1.2f, 0.9f}, {}, mesh::kConfetti, palette::kWhite,
       {3.0f, 2.4f, 1.0f});
  confetti->SetActive(false);
  parts.currency->confettiFX = confetti;
}

// The two selectable models, standing side by side a little behind the gymnast's spot, in front of
// the camera's starting place. The picked one glides to the stage's centre (local x 0), the middle
// of the view.
void BuildCharacterStage(SceneParts& parts) {
  platform::Scene& s = parts.scene;
  GameObject* stage = Place(s, "CharacterSelectStage", nullptr, kGymnastSpot + Vec3(0, 0, 0.7f));
  struct Model {
    const char* name;
    const char* mesh;
    float x;
  };
  for (const Model& m : {Model{"Male_HP", mesh::kGymnastMale, -0.3f}, Model{"Female_HP", mesh::kGymnastFemale, 0.3f}}) {
    GameObject* model = Place(s, m.name, stage, {m.x, 0, 0}, kFacingCamera);
    model->layer = widgets::kUiLayer;
    model->AddComponent<platform::Collider>(Vec3(0.42f, 1.05f, 0.42f), Vec3(0, 0.52f, 0));
    model->AddComponent<platform::Renderer>(m.mesh, GymnastMaterials());
    // Poses the model; with no "State" asked for it stands.
    model->AddComponent<platform::Animator>()->controller = &GymnastController();
    parts.ui->charSelectCharacters.push_back(model);
  }
  parts.characterStage = stage;
}

}  // namespace

void BuildWorld(SceneParts& parts) {
  BuildCamera(parts);
  GameObject* set = Place(parts.scene, "Set", nullptr, {});
  BuildTrainingSet(parts, set);
  BuildCompetitionSet(parts, set);
  BuildGymnast(parts, "Gymnast_Male", mesh::kGymnastMale, &parts.anim->playerRend_Male);
  BuildGymnast(parts, "Gymnast_Female", mesh::kGymnastFemale, &parts.anim->playerRend_Female);
  BuildTournamentEffects(parts, parts.stage->tournamentAssets);
  BuildCharacterStage(parts);
}
