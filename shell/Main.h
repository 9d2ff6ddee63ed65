#pragma once

class QWidget;

namespace Main {

// Puts the window in the middle of the whole primary screen (not its work
// area); a window larger than the screen gets a negative position.
void CenterForm(QWidget& form);

}  // namespace Main
