// Every caption, label, column heading, menu entry and title of the
// windows, in each shipped language, measured with the control's own font
// against the room its style leaves for the text. A translation longer
// than its control is cut on the screen, so it is a failure here.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>

#include "tests/ui/ShownWindows.h"
#include "ui/controls/PushButton.h"
#include "ui/main/Form1.h"

namespace {

constexpr int EdgePixels = 1;

struct Cut {
    QString where;
    QString text;
    QSize needs;
    QSize has;
};

QString where(const QWidget& control)
{
    return control.window()->objectName() + QLatin1Char('.') + control.objectName() + QLatin1String(" (")
        + QLatin1String(control.metaObject()->className()) + QLatin1Char(')');
}

class Measure {
public:
    std::vector<Cut> cuts;

    // The text laid out in room, wrapped at blanks where the control
    // wraps it, must lie within room. Its width is the advance the toolkit
    // lays it out by, up to where the last glyph's pixels end; the outermost
    // pixel column of a glyph is its anti-aliased edge, so a text counts as
    // cut once more than that column is lost.
    void text(const QString& at, const QFont& font, const QString& text, QSize room, bool wraps = false)
    {
        if (text.isEmpty())
            return;
        const QFontMetrics metrics(font);
        const QRect box = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
            Qt::AlignLeft | Qt::AlignTop | (wraps ? Qt::TextWordWrap : 0), text);
        const int advance = wraps ? box.width() : metrics.horizontalAdvance(text);
        const QSize needs(advance - metrics.rightBearing(text.back()), box.height());
        if (needs.width() > room.width() + EdgePixels || needs.height() > room.height())
            cuts.push_back({at, text, needs, room});
    }

    void control(QWidget& w)
    {
        QStyle& style = *w.style();
        if (auto* pictured = qobject_cast<PushButton*>(&w); pictured && !pictured->picture().isNull()) {
            // The caption goes under the picture, across the button less two
            // pixels each side.
            const int picture = std::min(32, w.width() - 8);
            text(where(w), w.font(), pictured->text(), QSize(w.width() - 4, w.height() - picture - 4), true);
        } else if (auto* button = qobject_cast<QPushButton*>(&w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            if (button->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (button->isDefault())
                option.features |= QStyleOptionButton::DefaultButton;
            const QRect room = style.subElementRect(QStyle::SE_PushButtonContents, &option, button);
            text(where(w), w.font(), button->text(), room.size());
        } else if (auto* check = qobject_cast<QCheckBox*>(&w)) {
            QStyleOptionButton option;
            option.initFrom(check);
            option.text = check->text();
            const QRect room = style.subElementRect(QStyle::SE_CheckBoxContents, &option, check);
            text(where(w), w.font(), check->text(), room.size());
        } else if (auto* label = qobject_cast<QLabel*>(&w)) {
            const int margin = label->margin();
            const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
            text(where(w), w.font(), label->text(), room.size(), label->wordWrap());
        } else if (auto* combo = qobject_cast<QComboBox*>(&w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect room =
                style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                text(where(w), w.font(), combo->itemText(i), room.size());
        } else if (auto* header = qobject_cast<QHeaderView*>(&w); header && header->orientation() == Qt::Horizontal) {
            for (int section = 0; section < header->count(); ++section) {
                // A column a pixel wide keeps its data out of sight on purpose.
                if (header->isSectionHidden(section) || header->sectionSize(section) <= 1)
                    continue;
                QStyleOptionHeader option;
                option.initFrom(header);
                option.section = section;
                option.text = header->model()->headerData(section, Qt::Horizontal).toString();
                const QSize needs = style.sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
                if (needs.width() > header->sectionSize(section))
                    cuts.push_back({where(*header->parentWidget()) + QLatin1String(" column ")
                            + QString::number(section),
                        option.text, needs, QSize(header->sectionSize(section), header->height())});
            }
        } else if (auto* view = qobject_cast<QTreeView*>(&w)) {
            cells(*view);
        }
    }

    // The texts of a list's rows, each against its column, as the list's
    // delegate lays it out; Done in a language where it is a longer word
    // must not be cut.
    void cells(QTreeView& view)
    {
        const QAbstractItemModel* model = view.model();
        if (!model)
            return;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                // A column a pixel wide keeps its data out of sight on purpose.
                if (view.isColumnHidden(column) || view.columnWidth(column) <= 1)
                    continue;
                const QModelIndex at = model->index(row, column);
                QStyleOptionViewItem option;
                option.initFrom(&view);
                option.font = view.font();
                option.fontMetrics = view.fontMetrics();
                option.features |= QStyleOptionViewItem::HasDisplay;
                const QSize needs = view.itemDelegateForIndex(at)->sizeHint(option, at);
                if (needs.width() > view.columnWidth(column))
                    cuts.push_back({where(view) + QLatin1String(" column ") + QString::number(column),
                        at.data().toString(), needs, QSize(view.columnWidth(column), needs.height())});
            }
        }
    }

    // The caption in the title bar, beside the window's icon and its
    // buttons as the style draws them.
    void title(QWidget& window)
    {
        if (window.windowFlags() & (Qt::FramelessWindowHint | Qt::SplashScreen))
            return;
        QStyleOptionTitleBar option;
        option.initFrom(&window);
        option.text = window.windowTitle();
        option.icon = window.windowIcon();
        option.titleBarFlags = window.windowFlags();
        option.rect =
            QRect(0, 0, window.width(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window));
        const QRect room =
            window.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &window);
        text(window.objectName() + QLatin1String(" title"), window.font(), window.windowTitle(), room.size());
    }

    // A menu is as wide as its widest entry, up to the screen's width.
    void menu(QMenu& menu, const QRect& screen)
    {
        menu.ensurePolished();
        const QSize wanted = menu.sizeHint();
        if (wanted.width() > std::min(screen.width(), menu.maximumWidth()))
            cuts.push_back({menu.objectName(), QStringLiteral("(the whole menu)"), wanted, screen.size()});
        const QFontMetrics metrics(menu.font());
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
            const int needs = metrics.horizontalAdvance(action->text())
                + (shortcut.isEmpty() ? 0 : metrics.horizontalAdvance(QLatin1Char(' ') + shortcut));
            const QRect room = menu.actionGeometry(action);
            if (needs > room.width())
                cuts.push_back({menu.objectName(), action->text(), QSize(needs, metrics.height()), room.size()});
        }
    }
};

class TextFit : public testing::TestWithParam<const char*> {};

TEST_P(TextFit, EveryShownTextFitsItsControl)
{
    // GIVEN every window, built in the language
    const ShownLanguage language(QString::fromLatin1(GetParam()));
    const ShownWindows shown;

    // WHEN each text is measured against its control
    Measure measure;
    for (QWidget* window : shown.windows()) {
        measure.title(*window);
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisibleTo(window))
                measure.control(*w);
    }
    const QRect screen = shown.main->screen()->availableGeometry();
    for (QMenu* menu : shown.menus())
        measure.menu(*menu, screen);

    // THEN none is cut
    for (const Cut& cut : measure.cuts)
        ADD_FAILURE() << cut.where.toStdString() << ": \"" << cut.text.toStdString() << "\" needs "
                      << cut.needs.width() << "x" << cut.needs.height() << " px, has " << cut.has.width() << "x"
                      << cut.has.height();
}

// English is the source every translation is measured beside.
INSTANTIATE_TEST_SUITE_P(Languages, TextFit, testing::Values("en", "de", "fr"),
    [](const testing::TestParamInfo<const char*>& language) { return std::string(language.param); });

}  // namespace
