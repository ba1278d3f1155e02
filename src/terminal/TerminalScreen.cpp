/*
 * Finds the parts a screen needs and adds text to its console. The shared string lives in
 * PlayGameTerminal, so text written by one screen is there for the others.
 */
#include "terminal/TerminalScreen.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphics.h"
#include "player/hud/OSD_toggleButtons.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/TextLabel.h"

namespace game::screen {

void FindParts(const platform::Component& screen, const platform::GameObject* panel,
               platform::Ref<OSD_toggleButtons>& buttons, platform::Ref<platform::Mask>& mask) {
  buttons = screen.GetComponent<OSD_toggleButtons>();
  if (!panel) return;
  // Without a panel or a parent, mask keeps whatever the caller passed in.
  if (platform::Transform* parent = panel->transform().parent()) mask = parent->GetComponent<platform::Mask>();
}

void AppendBounded(TextLabel* label, std::string_view text) {
  std::string& shared = PlayGameTerminal::sharedConsoleString;
  // Added before the label test, so text is kept even when no label exists.
  shared += text;
  if (!label) return;
  label->text += text;
  // Trimming waits for a line break; the shared text is then replaced by the trimmed label text,
  // so both hold the same lines.
  if (text.find('\n') != std::string_view::npos) {
    label->text = PlayGameTerminal::LimitConsoleTextWithLogo(label->text);
    shared = label->text;
  }
}

}  // namespace game::screen
