#include "ui/controls/PaneFocus.h"

#include <QAbstractItemView>
#include <QFocusEvent>

namespace {

class FocusMark : public QObject {
public:
    explicit FocusMark(QAbstractItemView& view) : QObject(&view), view_(view)
    {
        view.installEventFilter(this);
        mark(view.hasFocus());
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            mark(true);
        // A menu opened over the pane takes the focus only for its while.
        else if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            mark(false);
        return false;
    }

private:
    void mark(bool focused)
    {
        // An empty palette inherits every colour again, a skin's too; the
        // grey one sets only the two colours of the selection.
        view_.setPalette(QPalette());
        if (focused)
            return;
        const QPalette inherited = view_.palette();
        QPalette grey;
        grey.setColor(QPalette::Highlight, inherited.color(QPalette::Button).darker(115));
        grey.setColor(QPalette::HighlightedText, inherited.color(QPalette::Text));
        view_.setPalette(grey);
    }

    QAbstractItemView& view_;
};

}  // namespace

void markFocusBySelection(QAbstractItemView& view)
{
    new FocusMark(view);
}
