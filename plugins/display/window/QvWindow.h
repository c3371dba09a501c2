// QvWindow: the QV5820's picture window — a tool window owned by the host's main window,
// captioned "QV5820", without a close box. It paints the whole picture on every paint
// request, shown or not (so grab() of a hidden window gives the current picture), and its
// repaint timer asks for a paint only while it is visible. It takes back its place from
// the settings store when made and saves it when destroyed.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

#include "plugins/display/model/QvFrame.h"

class QvWindow : public QWidget {
public:
    using FrameSource = std::function<QvFrame()>;
    // Called when the picture cannot be drawn, with the text to report.
    using FailureSink = std::function<void(const char*)>;

    static constexpr int DEFAULT_INTERVAL_MS = 33;

    QvWindow(QWidget* a_pOwner, FrameSource a_source, FailureSink a_failure);
    ~QvWindow() override;

    // Screen pixels per dot; the window is then fitted to the picture.
    void SetDotSize(int a_size);
    int DotSize() const { return m_size; }
    // Client area = columns × size by rows × size, from the controller's geometry now.
    void FitToPicture();

    void StartRepaint(int a_intervalMs);
    void StopRepaint() { m_timer.stop(); }
    bool RepaintRunning() const { return m_timer.isActive(); }
    int RepaintInterval() const { return m_timer.interval(); }

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;

private:
    FrameSource m_source;
    FailureSink m_failure;
    QTimer m_timer;
    int m_size = 4;
};
