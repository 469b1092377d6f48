#pragma once

#include <QObject>
#include <QRegion>
#include <QSize>
#include <QTemporaryFile>

class MainWindow;

// An offscreen screen of the size asked for ("3840x2160"), set up before the
// application object connects; none (the default offscreen screen) when the
// text is empty. The file must live until the application object exists.
bool UseOffscreenScreen(const char *size, QTemporaryFile &file);

// The window fills the screen; false (and a message) when it did not come
// out scaled.
bool EnterFullScreenForBench(MainWindow &window);

// The pixels the window paints: the union of the regions of the paint
// events of each paint of the window (in the window's coordinates), added
// up. That union is what each paint sends to the display server (4 bytes a
// pixel when pictures go along the X connection), whichever widgets painted
// it. `EndStep` closes the paint under way.
class WindowPaints final : public QObject {
public:
    explicit WindowPaints(QWidget &window);
    ~WindowPaints() override;
    void EndStep();
    long long Pixels() const { return pixels_; }
    // The largest piece other than the whole window: Qt copies such a piece
    // to send it, into a buffer it keeps at the size of the largest.
    long long LargestPiece() const { return largest_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window_;
    QRegion step_;
    long long pixels_ = 0;
    long long largest_ = 0;
};
