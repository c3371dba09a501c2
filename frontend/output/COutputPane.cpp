/*
 * Shows log messages in a dock's text view: the constructor makes a read-only, unwrapped text
 * capped at MAX_LINES and starts a timer that calls Drain every DRAIN_PERIOD_MS. Drain moves
 * queued messages in as one batch, then reports any dropped count.
 */
#include "frontend/output/COutputPane.h"

#include <QPlainTextEdit>
#include <QTimer>

COutputPane::COutputPane(QWidget* a_parent)
    : QDockWidget(QStringLiteral("Output"), a_parent), m_pQueue(std::make_unique<LogQueue>())
{
    setObjectName(QStringLiteral("OutputPane"));
    m_pwndText = new QPlainTextEdit(this);
    m_pwndText->setReadOnly(true);
    m_pwndText->setMaximumBlockCount(MAX_LINES);
    m_pwndText->setLineWrapMode(QPlainTextEdit::NoWrap);
    setWidget(m_pwndText);
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(DRAIN_PERIOD_MS);
    connect(m_pTimer, &QTimer::timeout, this, &COutputPane::Drain);
    m_pTimer->start();
}

void COutputPane::Drain()
{
    QString lines;
    const size_t count = m_pQueue->Drain([&](const char* a_zMessage) {
        if (!lines.isEmpty()) lines += QLatin1Char('\n');
        lines += QString::fromUtf8(a_zMessage);
    });
    // Skipped when nothing was queued, since appending an empty string would add a blank line.
    if (count != 0) m_pwndText->appendPlainText(lines);
    if (const uint64_t dropped = m_pQueue->TakeDropped(); dropped != 0) {
        m_pwndText->appendPlainText(QStringLiteral("(%1 messages not shown: they came faster than the window could take them)")
                                        .arg(dropped));
    }
}

void COutputPane::AppendLine(const QString& a_strLine)
{
    // Drains first so the queued messages come before this line.
    Drain();
    m_pwndText->appendPlainText(a_strLine);
}

void COutputPane::Clear()
{
    // Empties the queue and the dropped count so nothing from before the clear appears afterwards.
    m_pQueue->Drain([](const char*) {});
    m_pQueue->TakeDropped();
    m_pwndText->clear();
}
