/*
 * Sets up an offscreen display for benchmarks and measures how much of a window is painted.
 * UseOffscreenScreen passes the screen's size to Qt through a file named in QT_QPA_PLATFORM.
 * WindowPaints gathers paint regions in step_ until an update request or a caller's EndStep adds
 * them to the totals, so the last paint counts only after a final EndStep.
 */
#include "bench/BenchScreen.h"

#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>

#include <cstdio>

bool UseOffscreenScreen(const char *size, QTemporaryFile &file)
{
    int width = 0, height = 0;
    if (!size || std::sscanf(size, "%dx%d", &width, &height) != 2) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return false;
    }
    if (!file.open())
        return false;
    file.write(QStringLiteral(R"({"screens": [{"name": "Bench", "x": 0, "y": 0, "width": %1, "height": %2,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    // Qt opens the file by its name, so the buffered text must be on disk by then.
    file.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
    return true;
}

bool EnterFullScreenForBench(MainWindow &window)
{
    window.enterFullScreen();
    QCoreApplication::processEvents();
    const Zoom &zoom = window.stage->CurrentZoom();
    std::fprintf(stderr, "fullscreen: x%.3f%s\n", zoom.factor, zoom.smooth ? ", smooth" : "");
    if (zoom.factor <= 1) {
        std::fprintf(stderr, "the game is not shown larger in fullscreen\n");
        return false;
    }
    return true;
}

WindowPaints::WindowPaints(QWidget &window) : window_(window)
{
    // Filtering on the application object sees the events of child widgets too; it must exist
    // before this object is made.
    qApp->installEventFilter(this);
}

WindowPaints::~WindowPaints()
{
    qApp->removeEventFilter(this);
}

bool WindowPaints::eventFilter(QObject *watched, QEvent *event)
{
    // The window's update request starts a paint of its own: what the last
    // one painted has been sent.
    if (event->type() == QEvent::UpdateRequest && watched == &window_)
        EndStep();
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // In window coordinates, a parent and child painting the same pixels count once.
        if (widget->window() == &window_)
            step_ += static_cast<QPaintEvent *>(event)->region().translated(widget->mapTo(&window_, QPoint(0, 0)));
    }
    return false;
}

void WindowPaints::EndStep()
{
    // A region's rectangles never overlap, so their areas add up exactly.
    for (const QRect &piece : step_) {
        const long long area = static_cast<long long>(piece.width()) * piece.height();
        pixels_ += area;
        // The whole window goes to the display server without a copy.
        if (piece != window_.rect())
            largest_ = std::max(largest_, area);
    }
    // Emptied, so a second EndStep in a row adds nothing.
    step_ = QRegion();
}
