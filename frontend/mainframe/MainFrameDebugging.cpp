// CMainFrame: the debugging commands beyond the original set: Step Out, Run to Cursor,
// the break point condition of a listing line and the Call Stack window.
#include <QListWidget>

#include "cpu/Machine.h"
#include "frontend/breakpoints/CDlgBreakCondition.h"
#include "frontend/listing/CListFileView.h"
#include "frontend/listing/CTLisView.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/views/CCallStackWnd.h"
#include "project/ProjectLoader.h"

void CMainFrame::OnStepOut()
{
    // Without a frame to return from, Step Out is a single step.
    if (!FindStepOutTarget(m_machine.GetChip(), m_stepOut)) {
        OnSingleStep();
        return;
    }
    RunStart(RunKind::StepOut, -1);
}

void CMainFrame::OnRunToAddress(uint16_t a_nAddress)
{
    if (IsRunning()) return;
    // The run-to address is the temporary break point: any stop forgets it.
    RunStart(RunKind::Debug, int32_t(a_nAddress));
}

void CMainFrame::OnEditBreakCondition(uint16_t a_nAddress)
{
    CDlgBreakCondition dialog(m_machine.GetBreakPoints(), a_nAddress, SymbolLookup(), m_notifier, this);
    dialog.exec();
    m_pwndLisView->Redraw();
}

std::string CMainFrame::NameOfAddress(uint16_t a_nAddress) const
{
    return m_pLoader != nullptr ? m_pLoader->Symbols().LabelOf(a_nAddress) : std::string();
}

void CMainFrame::OnViewCallStack()
{
    if (m_pwndCallStack == nullptr) {
        m_pwndCallStack = new CCallStackWnd(
            m_machine.GetChip(), [this](uint16_t a_nAddress) { return NameOfAddress(a_nAddress); }, this);
        connect(m_pwndCallStack, &CCallStackWnd::frameActivated, this,
                [this](uint16_t a_nAddress) { m_pwndLisView->ListView()->ShowAddress(a_nAddress); });
    }
    if (m_pwndCallStack->isVisible()) {
        m_pwndCallStack->hide();
        return;
    }
    m_pwndCallStack->Redraw();
    m_pwndCallStack->show();
    m_pwndCallStack->raise();
}

void CMainFrame::RedrawCallStack()
{
    if (m_pwndCallStack != nullptr && m_pwndCallStack->isVisible()) m_pwndCallStack->Redraw();
}
