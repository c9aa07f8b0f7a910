// The page's test hooks, in test builds only (TUMBLE_WEB_TEST_HOOKS): game values by inspect path
// and where objects are on the page, called from the page as Module.tumbleQuery and
// Module.tumbleLocate (test_hooks.js).
#include <emscripten.h>

#include <string>

#include "backends/headless/game_paths.h"
#include "backends/web/web_game.h"
#include "platform/ui.h"
#include "render/gl.h"

namespace web {

namespace {

constexpr platform::Vec2 kCanvasHalf{platform::kReferenceWidth / 2, platform::kReferenceHeight / 2};

const char* Answer(std::string text) {
  static std::string out;
  out = std::move(text);
  return out.c_str();
}

}  // namespace

std::string WebGame::Query(const std::string& text) {
  inspect::Json result = inspect::Json::object();
  inspect::Path path;
  inspect::Json value;
  std::string error = inspect::ParsePath(text, path);
  if (error.empty()) error = inspect::Read(*host_, path, value);
  if (error.empty())
    result["value"] = std::move(value);
  else
    result["error"] = error;
  return result.dump();
}

std::string WebGame::Locate(const std::string& name) {
  inspect::Json result = inspect::Json::object();
  const platform::Scene& scene = host_->scene();
  const platform::GameObject* obj = scene.Find(name);
  if (!obj) {
    result["error"] = "no object named " + name;
    return result.dump();
  }
  // A canvas point (origin at the bottom left) of the object: interface objects by their
  // place on the canvas, scene objects by their hit shape's centre seen through the camera.
  platform::Vec2 c;
  bool onCanvas = false;
  for (const platform::Transform* t = &obj->transform; t && !onCanvas; t = t->parent())
    onCanvas = t->gameObject->GetComponent<platform::Canvas>() != nullptr;
  platform::Vec2 size{0, 0};  // an interface object's drawn size, in canvas units
  if (onCanvas) {
    c = platform::Scene::CanvasPosition(obj) + kCanvasHalf;
    if (const auto* graphic = obj->GetComponent<platform::Graphic>()) {
      size = graphic->size;
      for (const platform::Transform* t = &obj->transform; t && !t->gameObject->GetComponent<platform::Canvas>();
           t = t->parent())
        size *= platform::Vec2(t->localScale.x, t->localScale.y);
    }
  } else if (scene.mainCamera) {
    const auto* collider = obj->GetComponent<platform::Collider>();
    const platform::Vec3 local = collider ? collider->center : platform::Vec3(0);
    const glm::vec4 world = obj->transform.localToWorld() * glm::vec4(local, 1);
    const glm::vec4 clip = scene.mainCamera->ProjectionMatrix() * scene.mainCamera->ViewMatrix() * world;
    if (clip.w <= 0) {
      result["error"] = name + " is behind the camera";
      return result.dump();
    }
    c = scene.screen.ViewToCanvas({(clip.x / clip.w + 1) * 0.5f * platform::kReferenceWidth,
                                   (clip.y / clip.w + 1) * 0.5f * platform::kReferenceHeight});
  } else {
    result["error"] = "no camera";
    return result.dump();
  }
  const render::Viewport vp = render::FitCanvas(drawableWidth_, drawableHeight_);
  const double px = vp.x + c.x * vp.scale;
  const double pyTop = drawableHeight_ - (vp.y + c.y * vp.scale);
  result["x"] = px * cssWidth_ / drawableWidth_;
  result["y"] = pyTop * cssHeight_ / drawableHeight_;
  if (size.x > 0) {
    result["w"] = size.x * vp.scale * cssWidth_ / drawableWidth_;
    result["h"] = size.y * vp.scale * cssHeight_ / drawableHeight_;
  }
  result["active"] = obj->activeInHierarchy();
  result["clickable"] = platform::Scene::IsClickable(obj);
  return result.dump();
}

std::string WebGame::LaidOut() {
  const render::Viewport vp = render::FitCanvas(drawableWidth_, drawableHeight_);
  // Canvas units to CSS pixels; the drawing buffer keeps the page's aspect, so one factor serves.
  const double k = vp.scale * cssWidth_ / drawableWidth_;
  inspect::Json texts = inspect::Json::array(), buttons = inspect::Json::array();
  for (const render::LaidOut& item : renderer_->LaidOutItems(host_->scene(), drawableWidth_, drawableHeight_)) {
    const platform::Vec2 c = item.centre + kCanvasHalf;
    inspect::Json out = {{"name", item.object->name},
                         {"x", (vp.x + c.x * vp.scale) * cssWidth_ / drawableWidth_},
                         {"y", (drawableHeight_ - (vp.y + c.y * vp.scale)) * cssHeight_ / drawableHeight_},
                         {"w", item.size.x * k},
                         {"h", item.size.y * k}};
    if (item.fontSize > 0) {
      out["size"] = item.fontSize * k;
      texts.push_back(std::move(out));
    } else {
      buttons.push_back(std::move(out));
    }
  }
  return inspect::Json{{"texts", std::move(texts)}, {"buttons", std::move(buttons)}}.dump();
}

}  // namespace web

extern "C" {

// The JSON {"value": ...} or {"error": ...} of an inspect path. The text stays valid until the
// next call.
EMSCRIPTEN_KEEPALIVE const char* tumble_query(const char* path) {
  return web::Answer(web::runningGame ? web::runningGame->Query(path) : R"({"error":"the game is not running"})");
}

// Where an object is on the page (CSS pixels), as JSON.
EMSCRIPTEN_KEEPALIVE const char* tumble_locate(const char* name) {
  return web::Answer(web::runningGame ? web::runningGame->Locate(name) : R"({"error":"the game is not running"})");
}

// The texts and buttons drawn now, with their sizes (CSS pixels), as JSON.
EMSCRIPTEN_KEEPALIVE const char* tumble_laid_out() {
  return web::Answer(web::runningGame ? web::runningGame->LaidOut() : R"({"error":"the game is not running"})");
}

}  // extern "C"
