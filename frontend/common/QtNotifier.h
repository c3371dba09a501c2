// QtNotifier: the debugger's message boxes. On the GUI thread a modal QMessageBox with the
// caption, icon and buttons asked for. From any other thread (a simulation error on the
// run thread) the box is queued to the GUI thread and the call returns at once with Ok
// (No for a question): the run thread must never wait for the GUI thread, which may be
// joining it.
//
// Tests can replace what a box does with SetAnswerHook: the hook sees every box shown on
// the GUI thread and its answer is returned instead of opening a window.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

#include "utility/INotifier.h"

class QtNotifier final : public INotifier {
public:
    explicit QtNotifier(QWidget* a_parent = nullptr) : m_parent(a_parent) {}
    void SetParent(QWidget* a_parent) { m_parent = a_parent; }

    using AnswerHook = std::function<NotifyAnswer(const std::string& text, const std::string& caption,
                                                  NotifyIcon icon, NotifyButtons buttons)>;
    void SetAnswerHook(AnswerHook a_hook) { m_hook = std::move(a_hook); }

    NotifyAnswer Show(const std::string& a_strText, const std::string& a_strCaption, NotifyIcon a_icon,
                      NotifyButtons a_buttons) override;

private:
    QPointer<QWidget> m_parent;
    AnswerHook m_hook;
};

// The least width of a message box whose caption a_caption is shown whole.
int MessageBoxWidthFor(const QString& a_caption);
