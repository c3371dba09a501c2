// The report windows of the debugger, and what the main window calls for each command.
//
//   At creation     LReportFile report(chip, hostSession.Version(), hostSession.ReportTemplatePath(),
//                                      ReportFilePathFor(programFolder));
//                   m_pwndIOReg = new CHtmlIORegWnd(report, this);   (hidden tool window)
//                   connect ShownChanged to the "&Register" item's check mark.
//   "&Register"     m_pwndIOReg->ToggleShown()
//   RefreshAllViews m_pwndIOReg->RefreshIfVisible()
//   "&Print"        PrintReport(this, m_pwndIOReg->Report())
//   "&Save"         SaveReportAs(this, m_pwndIOReg->Report(), m_notifier)
//   "&RegisterCheck" ShowRegisterCheckReport(this, chip.Stats)
//   "WriteCount"    ShowWriteCountReport(this, chip.Stats)
//   "&ProjLoadReport" ShowProjectLoadReport(this, messages, MSG_FILTER_ALL)
//   after a project load:
//                   if (LoadReportWanted(messages))
//                       ShowProjectLoadReport(this, messages, MSG_FILTER_ERROR);
//
// The report window's rectangle is stored as "RegisterShow" with the other settings; it
// is an ordinary QWidget geometry (move/resize, or saveGeometry/restoreGeometry).
#pragma once

#include "frontend/reports/HtmlIORegWnd.h"
#include "frontend/reports/MsgReport.h"
#include "frontend/reports/RegisterReportDlg.h"
#include "frontend/reports/ReportFile.h"
#include "frontend/reports/ReportPrint.h"
#include "frontend/reports/ReportSave.h"
