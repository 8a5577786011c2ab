/*
 * Assembles widgets by layering small factories: the larger ones call the smaller, so a button is
 * an image with a click handler and a text child, and a popup is a screen panel with a modal part
 * added. Each factory creates a child object under the given parent, lays it out and returns a
 * reference for the caller to adjust. Objects are found again by name, such as the "Card" child or
 * a cancel button, so names are part of the contract. focusScope comes last, once the panel's
 * buttons exist.
 */
#include "game/scenes/ui_builder.h"

#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/modal.h"
#include "game/state/buttong_sound_control.h"

namespace velmora::game::scenes::ui_build {

namespace {
// Both anchors are the same point, so the rectangle does not stretch with its parent and sizeDelta
// is its actual size. For stretching, group uses its own layout.
ui::RectTransform& placeIn(core::GameObject& o, const Place& p) {
  ui::RectLayout l;
  l.anchorMin = l.anchorMax = p.anchor;
  l.pivot = p.pivot;
  l.anchoredPosition = p.offset;
  l.sizeDelta = p.size;
  return o.addComponent<ui::RectTransform>(l);
}
}  // namespace

core::GameObject& canvas(core::World& world, const std::string& name, int sortOrder) {
  core::GameObject& o = world.createObject(name);
  auto& c = o.addComponent<ui::Canvas>();
  c.matchWidthOrHeight = 0.5f;  // phones and desktops differ in both; meet them halfway
  c.sortOrder = sortOrder;
  return o;
}

core::GameObject& group(core::World& world, const std::string& name, core::GameObject& parent) {
  core::GameObject& o = world.createObject(name, &parent);
  o.addComponent<ui::RectTransform>(ui::RectLayout::stretch());
  return o;
}

core::GameObject& screenPanel(core::World& world, const std::string& name, core::GameObject& parent,
                              glm::vec2 cardSize) {
  core::GameObject& o = group(world, name, parent);
  // The dimmed backdrop also takes the touches meant for what lies under the panel.
  o.addComponent<ui::Image>().color = {0.0f, 0.0f, 0.0f, 0.55f};
  // Callers look this child up by its name and use the result unchecked, so renaming it breaks
  // them. Being a child of the backdrop, it is not dimmed by it.
  core::GameObject& card = world.createObject("Card", &o);
  placeIn(card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, cardSize});
  card.addComponent<ui::Image>().color = kPanelColour;
  return o;
}

core::GameObject& panel(core::World& world, const std::string& name, core::GameObject& parent, glm::vec2 cardSize) {
  core::GameObject& o = screenPanel(world, name, parent, cardSize);
  o.addComponent<ui::Modal>();
  return o;
}

ui::Text& text(core::World& world, const std::string& name, core::GameObject& parent, const std::string& value,
               int fontSize, const Place& place, ui::TextAlignment align) {
  core::GameObject& o = world.createObject(name, &parent);
  placeIn(o, place);
  auto& t = o.addComponent<ui::Text>(value, fontSize);
  t.alignment = align;
  return t;
}

ui::Image& image(core::World& world, const std::string& name, core::GameObject& parent, const Place& place,
                 glm::vec4 colour, const std::string& sprite) {
  core::GameObject& o = world.createObject(name, &parent);
  placeIn(o, place);
  auto& img = o.addComponent<ui::Image>(core::Sprite{sprite});
  img.color = colour;
  return img;
}

// The image, the button and its click handler share one object called `name`, which is the name
// focusScope compares with; the caption is a separate child.
ui::Button& button(core::World& world, const std::string& name, core::GameObject& parent, const std::string& caption,
                   const Place& place, const std::string& operation, std::function<void()> onClick, glm::vec4 colour,
                   const std::string& argument) {
  ui::Image& face = image(world, name, parent, place, colour);
  core::GameObject& o = face.gameObject();
  auto& b = o.addComponent<ui::Button>();
  // The video colour marks the buttons that play a video: never a panel's default highlight.
  b.neverFirst = colour == kVideoButtonColour;
  if (argument.empty()) {
    b.addOnClick(operation, std::move(onClick));
  } else {
    b.addOnClick(operation, argument, std::move(onClick));
  }
  if (!caption.empty()) {
    // The letters take 42% of the button's height, cut to a whole number: a height of 60 gives
    // size 25, and 76 gives 31. The width plays no part, so a long caption needs a wider button.
    text(world, "Caption", o, caption, static_cast<int>(place.size.y * 0.42f),
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, place.size});
  }
  return b;
}

// Both faces fill the same button and are left as created, so the caller must hide one or they
// overlap.
SoundFaces soundStateFaces(core::World& world, core::GameObject& button, glm::vec2 size) {
  auto face = [&](const std::string& name, const std::string& icon, const std::string& caption) {
    core::GameObject& f = group(world, name, button);
    const float iconSide = size.y * 0.7f;
    const float margin = size.y * 0.2f;
    image(world, "SoundStateIcon", f, {{0, 0.5f}, {0, 0.5f}, {margin, 0}, {iconSide, iconSide}}, kWhite, icon);
    // This comes to exactly the button's height (0.3 + 0.7), and the text gets what is left less a
    // margin. For 300 x 60 the icon is 42 wide, the text starts at 60 and is 228 wide. The button
    // must be wider than 1.2 times its height, or the text width falls to zero or below.
    const float textLeft = margin * 1.5f + iconSide;
    text(world, "SoundStateText", f, caption, static_cast<int>(size.y * 0.4f),
         {{0, 0.5f}, {0, 0.5f}, {textLeft, 0}, {size.x - textLeft - margin, size.y}});
    return &f;
  };
  return {face("ImgSoundOn", "Icons/sound_on", "SOUND: ON"), face("ImgSoundOff", "Icons/sound_off", "SOUND: OFF")};
}

ui::Button& soundSwitch(core::World& world, core::GameObject& parent, const Place& place) {
  ui::Image& face = image(world, "buttongSoundControl", parent, place, kPanelColour);
  ui::Image& icon = image(world, "SoundIcon", face.gameObject(),
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, place.size * 0.8f}, kWhite, "Icons/sound_on");
  // The control sits on the icon's object while the button sits on the face behind it, so the
  // click handler has to carry a link from one to the other.
  auto& control = icon.gameObject().addComponent<state::buttongSoundControl>();
  control.sprOn = core::Sprite{"Icons/sound_on"};
  control.sprOff = core::Sprite{"Icons/sound_off"};
  // Captured as a Ref and tested on each click, so a press does nothing once the control is gone.
  core::Ref<state::buttongSoundControl> ref(&control);
  auto& b = face.gameObject().addComponent<ui::Button>();
  b.addOnClick("ClickSound", [ref] {
    if (auto* c = ref.get()) c->ClickSound();
  });
  return b;
}

void focusScope(core::GameObject* panelObj, const std::string& cancelName) {
  if (!panelObj) return;
  auto& scope = panelObj->addComponent<ui::FocusScope>();
  // With no name given the scope still holds the focus, but no cancel button is set.
  if (cancelName.empty()) return;
  // Names are compared, not captions. Buttons added after this call are missed, an unknown name
  // leaves cancel unset without any error, and if two buttons share the name the last one found
  // wins. Callers may already have made the panel inactive, as the stunt's dialogues do.
  for (ui::Button* b : panelObj->getComponentsInChildren<ui::Button>(true)) {
    if (b->gameObject().name() == cancelName) scope.cancel = b;
  }
}

}  // namespace velmora::game::scenes::ui_build
