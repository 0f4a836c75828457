#pragma once

namespace zov {

// Registers the program's QML items in the module "zov.components" 1.0 (ZOVHotkey,
// ZOVTaskbarNotifier, LocalSvgIcon, ZOVPlayer, ZOVRecorder) and the accessible interface of
// password fields; the application object calls it before loading QML.
void registerComponents();

} // namespace zov
