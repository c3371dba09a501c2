/*
 * Builds the protocol's response, error and event messages as JSON objects and hands each one,
 * framed, to the send function. Every message passes through Send, which stamps the next seq, so
 * seq rises by one per message in the order they go out. Fail and Output are shorthands over
 * FailMessage and Event.
 */
#include "app/dap/DapChannel.h"

#include <QJsonDocument>

#include "app/dap/DapFrameReader.h"

namespace {

// The id of every error this adapter reports; the text says what happened.
constexpr int ERROR_ID = 1;

} // namespace

void DapChannel::Send(QJsonObject a_message)
{
    // The pre-increment makes the first message's seq 1.
    a_message.insert(QStringLiteral("seq"), ++m_nSeq);
    m_send(DapFrameBytes(QJsonDocument(a_message).toJson(QJsonDocument::Compact).toStdString()));
}

void DapChannel::Respond(const DapRequest& a_request, const QJsonObject& a_body)
{
    Send(QJsonObject{{"type", "response"},
                     {"request_seq", a_request.seq},
                     {"success", true},
                     {"command", a_request.command},
                     {"body", a_body}});
}

void DapChannel::Fail(const DapRequest& a_request, const QString& a_strText)
{
    FailMessage(a_request.seq, a_request.command, a_strText);
}

void DapChannel::FailMessage(int a_nSeq, const QString& a_strCommand, const QString& a_strText)
{
    // The error object's format is the plain text, with no placeholders; showUser asks the client
    // to display it.
    const QJsonObject error{{"id", ERROR_ID}, {"format", a_strText}, {"showUser", true}};
    Send(QJsonObject{{"type", "response"},
                     {"request_seq", a_nSeq},
                     {"success", false},
                     {"command", a_strCommand},
                     {"message", a_strText},
                     {"body", QJsonObject{{"error", error}}}});
}

void DapChannel::Event(const QString& a_strEvent, const QJsonObject& a_body)
{
    QJsonObject message{{"type", "event"}, {"event", a_strEvent}};
    // An event with no body gets no body field at all, rather than an empty object.
    if (!a_body.isEmpty()) message.insert(QStringLiteral("body"), a_body);
    Send(message);
}

void DapChannel::Output(const QString& a_strText, const QString& a_strCategory)
{
    // The added newline makes each call one line in the client's output.
    Event(QStringLiteral("output"),
          QJsonObject{{"category", a_strCategory}, {"output", a_strText + QLatin1Char('\n')}});
}
