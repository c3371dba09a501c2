// The message boxes: wide enough that the window manager shows their captions whole.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

#include "frontend/common/QtNotifier.h"
#include "frontend/common/tests/TestApplication.h"

namespace {

TEST(QtNotifier, ABoxIsWideEnoughForItsCaption)
{
    App();
    for (const char* caption : {"Memory Access Error!!", "Dll Load Error!", "Input Error", "Error"}) {
        QtNotifier notifier;
        int width = 0;
        QString title;
        QTimer poll;
        // Show blocks in the modal box's own event loop. This 10 ms timer runs inside that loop,
        // records the active box's width and title, then accepts the box so Show returns.
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            width = box->width();
            title = box->windowTitle();
            box->accept();
        });
        poll.start(10);
        notifier.Show("Ok", caption, NotifyIcon::Warning, NotifyButtons::Ok);
        EXPECT_EQ(title, QString::fromLatin1(caption));
        EXPECT_GE(width, MessageBoxWidthFor(QString::fromLatin1(caption))) << caption;
        // Also checks that the required width exceeds the caption's bare text advance, so the
        // width bound is more than the text alone.
        EXPECT_GT(MessageBoxWidthFor(QString::fromLatin1(caption)),
                  QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromLatin1(caption)));
    }
}

} // namespace
