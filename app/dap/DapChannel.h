// DapChannel: the messages the adapter sends — responses, error responses and events —
// numbered in the order they go out.
//
// An error response carries its text twice, as the protocol's message and as the error
// object editors show to the user, so that every client displays it.
#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <string>

// One request as the session received it.
struct DapRequest {
    int seq = 0;
    QString command;
    QJsonObject arguments;
};

class DapChannel {
public:
    // a_send takes a whole framed message.
    explicit DapChannel(std::function<void(std::string)> a_send) : m_send(std::move(a_send)) {}

    void Respond(const DapRequest& a_request, const QJsonObject& a_body = {});
    void Fail(const DapRequest& a_request, const QString& a_strText);
    // An error response to a message that was no proper request (its seq, when known).
    void FailMessage(int a_nSeq, const QString& a_strCommand, const QString& a_strText);
    void Event(const QString& a_strEvent, const QJsonObject& a_body = {});
    // The output event: a_strText as one line in the given category
    // ("console", "stdout", "stderr").
    void Output(const QString& a_strText, const QString& a_strCategory);

private:
    void Send(QJsonObject a_message);

    std::function<void(std::string)> m_send;
    int m_nSeq = 0;
};
