#pragma once

class QAbstractItemView;

// The tree and the list both show a selection at all times; only the one
// the keys act on shows it in the highlight colour, the other in grey, so
// the user sees where the next key goes.
void markFocusBySelection(QAbstractItemView& view);
