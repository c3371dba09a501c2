// CMsgReport: the project load report (caption "ProjectLoadReport"), the messages that
// project loading and the device plug-ins logged into the main window's MessageList.
//
// A read-only text field, the radio buttons "All" and "Error", "Clear" and OK. It opens
// with the filter its opener chose and shows each message's text followed by "\r\n" (one
// line each): "All" every message in list order, "Error" only the problems. Clicking a
// radio button refills the field with that filter; "Clear" empties the MessageList and
// the field. Made for one opening; the list itself stays the main window's.
//
// The main window opens it modally with ShowProjectLoadReport:
//   "&ProjLoadReport"                     filter MSG_FILTER_ALL
//   after "&LoadProjectFile" (or a recent project) when LoadReportWanted(list)
//                                         filter MSG_FILTER_ERROR
//
// A problem is a message whose level is not 0 (information): the same test decides
// whether the report opens after a load and what "Error" shows, so a report opened for a
// problem always shows it.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "project/MessageList.h"

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

enum MessageFilter : int {
    MSG_FILTER_ALL = 0,   // every message
    MSG_FILTER_ERROR = 1, // problems only
};

// True when a message in the list is a problem: the report is then opened after a load.
bool LoadReportWanted(const MessageList& a_list);

// The report text of a_entries under a_nFilter: each shown message's text and "\r\n".
std::string MessageReportText(const std::vector<MessageEntry>& a_entries, int a_nFilter);

class CMsgReport : public QDialog {
    Q_OBJECT
public:
    // a_nFilter: MSG_FILTER_ALL or MSG_FILTER_ERROR (anything else counts as "All").
    CMsgReport(MessageList& a_list, int a_nFilter, QWidget* a_pParent = nullptr);

    int Filter() const { return m_nFilter; }
    // Selects the filter's radio button and refills the field.
    void SetFilter(int a_nFilter);
    // "Clear": empties the MessageList and the field.
    void ClearMessages();

    QPlainTextEdit* TextField() const { return m_pText; }
    QRadioButton* AllButton() const { return m_pAll; }
    QRadioButton* ErrorButton() const { return m_pError; }
    QPushButton* ClearButton() const { return m_pClear; }
    QPushButton* OkButton() const { return m_pOk; }

private:
    void Fill();

    MessageList* m_pvtMsgInfo;
    int m_nFilter = MSG_FILTER_ALL;
    QPlainTextEdit* m_pText = nullptr;
    QRadioButton* m_pAll = nullptr;
    QRadioButton* m_pError = nullptr;
    QPushButton* m_pClear = nullptr;
    QPushButton* m_pOk = nullptr;
};

// Opens the report over a_pParent with a_nFilter and waits until it is closed.
void ShowProjectLoadReport(QWidget* a_pParent, MessageList& a_list, int a_nFilter);
