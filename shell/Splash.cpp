#include "shell/Splash.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QImageReader>
#include <QLabel>

#include "core/AppError.h"
#include "shell/Globals.h"
#include "shell/Main.h"
#include "ui/seams/Twips.h"
#include "ui/seams/WindowKit.h"

namespace {

constexpr int StripTwips = 300;
constexpr int CheckHeightTwips = 375;
constexpr int CheckGapTwips = 20;
constexpr int LineReachTwips = 10000;
// How long the picture stays up, in seconds; a development run waits a
// tenth as long so working on the program is not slowed by it.
constexpr double ShowSeconds = 4;
constexpr double DevelopmentShowSeconds = 0.4;

QFrame* line(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    QPalette black = frame->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(black);
    return frame;
}

// A line one pixel thick between two points on a row or a column.
QRect lineRect(const QLine& twipsLine)
{
    const QPoint a(twips(twipsLine.x1()), twips(twipsLine.y1()));
    const QPoint b(twips(twipsLine.x2()), twips(twipsLine.y2()));
    return QRect(a, QSize(std::max(1, b.x() - a.x()), std::max(1, b.y() - a.y())));
}

}  // namespace

Splash::Splash(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ctx_(context)
{
#ifdef NDEBUG
    developmentRun = false;
#else
    developmentRun = true;
#endif
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(twips(4560), twips(3030));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(120, 240, 1215, 855));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Check1 = new QCheckBox(tr("Hide this at next startup"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(120, 1200, 4215, CheckHeightTwips));
    Check1->setFont(windowFont());
    Check1->setAutoFillBackground(true);
    Check1->setPalette(white);

    Line1 = line(this, "Line1");
    Line2 = line(this, "Line2");
    Line3 = line(this, "Line3");
    Line4 = line(this, "Line4");
    const int heights[] = {1800, 2040, 2280, 2520};
    QFrame* const lines[] = {Line1, Line2, Line3, Line4};
    for (int i = 0; i < 4; ++i)
        lines[i]->setGeometry(lineRect(QLine(240, heights[i], 3480, heights[i])));

    connect(Check1, &QCheckBox::clicked, this, &Splash::Check1_Click);
}

Splash::Layout Splash::layoutFor(QSize pictureTwips)
{
    Layout layout;
    layout.image = QRect(0, 0, pictureTwips.width(), pictureTwips.height() + StripTwips);
    const int w = layout.image.width();
    const int h = layout.image.height();
    layout.window = QSize(w, h);
    layout.check = QRect(120, h - CheckHeightTwips - CheckGapTwips, 4215, CheckHeightTwips);
    layout.lines = {QLine(0, 0, 0, LineReachTwips), QLine(0, 0, LineReachTwips, 0),
        QLine(w - 10, 0, w - 10, LineReachTwips), QLine(0, h - 10, LineReachTwips, h - 10)};
    return layout;
}

bool Splash::suppressed() const
{
    // Only "0" and "1" are ever written; anything that does not read as a
    // number is taken as "0", so a damaged value never hides the splash
    // for good.
    bool number = false;
    const double value =
        QString::fromStdString(ctx_.store.GetSetting("ShowAgain", "0")).trimmed().toDouble(&number);
    return number && value != 0;
}

QImage Splash::firstPicture() const
{
    const QString place =
        Main::ResourcePath(ctx_.programFolder, QLatin1String(Main::SplashFolder), Main::ResourceKind::Folder);
    if (place.isEmpty())
        return {};
    const QDir folder(place);
    // Ordinary files only, by name: the listing order of the file systems
    // the program first ran on, and one the user can predict anywhere. A
    // file that is not a picture is passed over for the next one.
    const QStringList names = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (!Globals::FileExists(path))
            continue;
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QImage picture = reader.read();
        if (!picture.isNull())
            return picture;
    }
    return {};
}

void Splash::arrange(const Layout& layout)
{
    setFixedSize(twips(layout.window.width()), twips(layout.window.height()));
    Image1->setGeometry(twipsRect(layout.image.x(), layout.image.y(), layout.image.width(), layout.image.height()));
    Check1->move(twips(layout.check.x()), twips(layout.check.y()));
    QFrame* const lines[] = {Line1, Line2, Line3, Line4};
    for (std::size_t i = 0; i < 4; ++i) {
        lines[i]->setFrameShape(layout.lines[i].dx() == 0 ? QFrame::VLine : QFrame::HLine);
        lines[i]->setGeometry(lineRect(layout.lines[i]));
    }
}

void Splash::SplashShow()
{
    try {
        if (suppressed())
            return;
    } catch (const brindlemark::AppError&) {
        return;  // a store that cannot be read shows no splash; the program still starts
    }
    const QImage picture = firstPicture();
    if (picture.isNull())
        return;

    setWindowTitle(ProductName);
    Image1->setPixmap(QPixmap::fromImage(picture));
    arrange(layoutFor(QSize(picture.width() * TwipsPerPixel, picture.height() * TwipsPerPixel)));

    show();
    Main::CenterForm(*this);
    SplashPause(developmentRun ? DevelopmentShowSeconds : ShowSeconds);
    hide();
}

void Splash::SplashPause(double seconds)
{
    // Elapsed time is the distance between two full date-times, so a wait
    // that spans midnight ends on time. A clock set back during the wait
    // ends it rather than stretching it by the amount set back.
    const QDateTime start = ctx_.clock.now();
    const qint64 wait = qRound64(seconds * 1000);
    for (;;) {
        const qint64 elapsed = start.msecsTo(ctx_.clock.now());
        if (elapsed >= wait || elapsed < 0)
            return;
        ctx_.clock.processEvents();
    }
}

void Splash::Check1_Click()
{
    try {
        ctx_.store.SaveSetting("ShowAgain", Check1->isChecked() ? "1" : "0");
    } catch (const brindlemark::AppError& e) {
        reportStoreFailure(ctx_.prompts, tr("Your choice could not be stored."), e);
    }
}
