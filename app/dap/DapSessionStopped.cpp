// DapSession: what a stopped program shows — its thread, stack, scopes and variables,
// values, memory and disassembly.
#include "app/dap/DapSession.h"

#include <algorithm>

#include "app/dap/DapEvaluate.h"
#include "app/dap/DapMemory.h"
#include "app/dap/DapVariables.h"
#include "cpu/Disassembler.h"
#include "debug/CallStack.h"

namespace {

// The one thread the adapter reports, since the chip has a single CPU.
constexpr int THREAD_ID = 1;
// Columns of a disassembly line where the mnemonic and its operand start.
constexpr int DISASSEMBLY_CODE = 27;

// An optional integer argument: absent or null gives a_default, a number gives its whole value,
// and anything else, such as the string "8", gives nullopt so the request can fail. A number that
// is not whole, such as 2.5, also yields a_default, because toInteger returns the default for it.
std::optional<int64_t> Integer(const QJsonObject& a_args, const char* a_zName, int64_t a_default)
{
    const QJsonValue v = a_args.value(QLatin1String(a_zName));
    if (v.isUndefined() || v.isNull()) return a_default;
    if (!v.isDouble()) return std::nullopt;
    return v.toInteger(a_default);
}

} // namespace

// Turns a listing file index into a source object. With a path known on disk, the editor opens the
// file itself. Otherwise the object carries a one-based sourceReference (index 0 becomes 1), which
// Source below serves from the listing's text. The name is "?" when the listing has none, and at()
// throws on an index outside the files.
QJsonObject DapSession::SourceObject(int a_nFile) const
{
    const SourceFile& file = m_sources.Files().at(size_t(a_nFile));
    QJsonObject source{{"name", QString::fromStdString(BaseName(file.name.empty() ? "?" : file.name))}};
    if (!file.path.empty()) {
        source.insert(QStringLiteral("path"), QString::fromStdString(file.path));
    } else {
        // Not found on disk: the editor asks for the text the listing holds.
        source.insert(QStringLiteral("sourceReference"), a_nFile + 1);
        source.insert(QStringLiteral("origin"), QStringLiteral("listing"));
    }
    return source;
}

// The map's label for an address; the callers treat an empty text as no label.
QString DapSession::LabelOf(uint16_t a_address) const
{
    return QString::fromStdString(m_pLoader->Symbols().LabelOf(a_address));
}

void DapSession::Threads(const DapRequest& a_request)
{
    m_channel.Respond(a_request, QJsonObject{{"threads", QJsonArray{QJsonObject{{"id", THREAD_ID}, {"name", "CPU"}}}}});
}

std::vector<DapSession::CodeFrame> DapSession::CodeFrames()
{
    const Chip& chip = GetChip();
    // Frame 0 is always the current PC; the callers' frames follow in the order BuildCallStack
    // yields them.
    std::vector<CodeFrame> frames{CodeFrame{chip.Cpu.PC, true, {}}};
    for (const CallFrame& call : BuildCallStack(chip)) {
        switch (call.kind) {
        case CallFrame::JSR: frames.push_back(CodeFrame{call.site, true, {}}); break;
        // For an IRQ or BRK, the frame above is tagged with the entry's description, so a
        // handler's frame says what started it; the interrupted site then becomes a frame of its
        // own.
        case CallFrame::IRQ:
        case CallFrame::BRK:
            // The frame found last is the handler this entry started.
            frames.back().entry = QString::fromStdString(DescribeFrame(call, chip, nullptr));
            frames.push_back(CodeFrame{call.site, true, {}});
            break;
        // Stack bytes that are no return address still take a frame, marked unknown, so the frame
        // count stays true.
        case CallFrame::UNKNOWN: frames.push_back(CodeFrame{0, false, {}}); break;
        default: break; // the pushes of the code that owns the stack: no frame of its own
        }
    }
    return frames;
}

// The frame id is one-based: StackTrace passes the index plus 1, and Scopes checks it against the
// frame count. A frame outside the listing is named by its label and its disassembly as "label:
// code", by the code alone when there is no label, and by the address text when both are empty. An
// entry tag is appended in brackets.
QJsonObject DapSession::FrameObject(int a_nId, const CodeFrame& a_frame)
{
    QJsonObject frame{{"id", a_nId}};
    if (!a_frame.known) {
        // Stack bytes that are no return address: shown, not guessed.
        frame.insert(QStringLiteral("name"), QStringLiteral("?"));
        frame.insert(QStringLiteral("line"), 0);
        frame.insert(QStringLiteral("column"), 0);
        frame.insert(QStringLiteral("presentationHint"), QStringLiteral("subtle"));
        return frame;
    }
    const uint16_t address = a_frame.address;
    frame.insert(QStringLiteral("instructionPointerReference"), MemoryReference(address));
    QString name = LabelOf(address);
    if (const std::optional<SourceLocation> where = m_sources.Locate(address)) {
        frame.insert(QStringLiteral("source"), SourceObject(where->file));
        frame.insert(QStringLiteral("line"), ToClientLine(where->line));
        frame.insert(QStringLiteral("column"), ClientColumn());
    } else {
        // No source line: the frame shows the disassembly.
        std::string line;
        DisassembleLine(GetChip(), address, line);
        // mid drops the columns before the mnemonic, and simplified collapses its runs of blanks
        // into single spaces.
        const QString code = QString::fromStdString(line).mid(DISASSEMBLY_CODE).simplified();
        name = name.isEmpty() ? code : name + QStringLiteral(": ") + code;
        frame.insert(QStringLiteral("line"), 0);
        frame.insert(QStringLiteral("column"), 0);
        frame.insert(QStringLiteral("presentationHint"), QStringLiteral("subtle"));
    }
    if (name.isEmpty()) name = AddressText(address);
    if (!a_frame.entry.isEmpty()) name += QStringLiteral(" [") + a_frame.entry + QLatin1Char(']');
    frame.insert(QStringLiteral("name"), name);
    return frame;
}

void DapSession::StackTrace(const DapRequest& a_request)
{
    // PC's frame first, then the callers' frames from the stack slot kinds.
    const std::vector<CodeFrame> frames = CodeFrames();
    // A negative startFrame counts as 0, and levels of 0 or absent means every frame from start.
    // For instance, 5 frames with start 2 and levels 10 give frames 2..4 with ids 3..5, and
    // totalFrames is 5.
    const int start = std::max(0, a_request.arguments.value(QLatin1String("startFrame")).toInt());
    const int levels = a_request.arguments.value(QLatin1String("levels")).toInt();
    const int total = int(frames.size());
    const int end = levels > 0 ? std::min(total, start + levels) : total;
    QJsonArray out;
    for (int i = start; i < end; ++i) out.append(FrameObject(i + 1, frames[size_t(i)]));
    m_channel.Respond(a_request, QJsonObject{{"stackFrames", out}, {"totalFrames", total}});
}

void DapSession::Scopes(const DapRequest& a_request)
{
    // Every frame sees the same registers and memory: one CPU, no frame-local storage.
    const int frameId = a_request.arguments.value(QLatin1String("frameId")).toInt();
    // The frame id is checked against a freshly built stack, but beyond that check the frame does
    // not matter, since every frame gets the same scopes.
    if (frameId < 1 || size_t(frameId) > CodeFrames().size()) {
        m_channel.Fail(a_request, QStringLiteral("There is no frame %1.").arg(a_request.arguments.value(QLatin1String("frameId")).toInt()));
        return;
    }
    QJsonArray scopes;
    // The scope references are the numbers 1..DAP_SCOPE_COUNT themselves, which ScopeOf reads back
    // in Variables and SetVariable.
    for (int r = 1; r <= DAP_SCOPE_COUNT; ++r) {
        QJsonObject scope{{"name", ScopeName(DapScope(r))}, {"variablesReference", r}, {"expensive", false}};
        if (DapScope(r) == DapScope::Registers) scope.insert(QStringLiteral("presentationHint"), QStringLiteral("registers"));
        scopes.append(scope);
    }
    m_channel.Respond(a_request, QJsonObject{{"scopes", scopes}});
}

void DapSession::Variables(const DapRequest& a_request)
{
    const int reference = a_request.arguments.value(QLatin1String("variablesReference")).toInt();
    const std::optional<DapScope> scope = ScopeOf(reference);
    if (!scope) {
        m_channel.Fail(a_request, QStringLiteral("There are no variables %1.").arg(reference));
        return;
    }
    m_channel.Respond(a_request, QJsonObject{{"variables", ScopeVariables(*scope, GetChip(), m_watch)}});
}

void DapSession::SetVariable(const DapRequest& a_request)
{
    const int reference = a_request.arguments.value(QLatin1String("variablesReference")).toInt();
    const std::optional<DapScope> scope = ScopeOf(reference);
    if (!scope) {
        m_channel.Fail(a_request, QStringLiteral("There are no variables %1.").arg(reference));
        return;
    }
    QString error;
    // Any pending error is cleared first, so an error taken after the write came from the write,
    // and its text replaces the one SetScopeVariable gave.
    TakeError();
    const std::optional<QString> value =
        SetScopeVariable(*scope, a_request.arguments.value(QLatin1String("name")).toString(),
                         a_request.arguments.value(QLatin1String("value")).toString(), GetChip(), m_watch, error);
    if (const std::optional<ErrorRecord> fault = TakeError()) error = fault->text; // the chip's own words
    if (!value) {
        m_channel.Fail(a_request, error);
        return;
    }
    // A successful edit is recorded by AfterEdit, so the history holds it.
    GetHistory().AfterEdit();
    m_channel.Respond(a_request, QJsonObject{{"value", *value}});
}

void DapSession::Evaluate(const DapRequest& a_request)
{
    // Symbols, registers and value texts; the expression language takes over here.
    QString error;
    const std::optional<DapValue> value =
        EvaluateText(a_request.arguments.value(QLatin1String("expression")).toString(), GetChip(), m_watch, error);
    if (!value) {
        m_channel.Fail(a_request, error);
        return;
    }
    // A variablesReference of 0 means the result cannot be expanded.
    QJsonObject body{{"result", value->result}, {"variablesReference", 0}};
    if (!value->memoryReference.isEmpty()) body.insert(QStringLiteral("memoryReference"), value->memoryReference);
    m_channel.Respond(a_request, body);
}

void DapSession::Source(const DapRequest& a_request)
{
    // The reference may come inside source or at the top level; the one inside source is used when
    // it is positive. It is one-based, as SourceObject hands it out.
    int reference = a_request.arguments.value(QLatin1String("source")).toObject().value(QLatin1String("sourceReference")).toInt();
    if (reference <= 0) reference = a_request.arguments.value(QLatin1String("sourceReference")).toInt();
    if (reference <= 0 || size_t(reference) > m_sources.Files().size()) {
        m_channel.Fail(a_request, QStringLiteral("There is no source %1.").arg(reference));
        return;
    }
    m_channel.Respond(a_request, QJsonObject{{"content", QString::fromStdString(m_sources.Text(reference - 1))},
                                             {"mimeType", "text/x-asm"}});
}

void DapSession::ExceptionInfo(const DapRequest& a_request)
{
    // m_lastError is the last stop's simulation error and is not cleared here, so it can be asked
    // for again.
    if (!m_lastError) {
        m_channel.Fail(a_request, QStringLiteral("The program has met no simulation error."));
        return;
    }
    m_channel.Respond(a_request,
                      QJsonObject{{"exceptionId", m_lastError->id},
                                  {"description", m_lastError->text},
                                  {"breakMode", "always"},
                                  {"details", QJsonObject{{"message", m_lastError->text}, {"typeName", m_lastError->caption}}}});
}

void DapSession::ReadMemory(const DapRequest& a_request)
{
    const QJsonObject& args = a_request.arguments;
    const std::optional<int64_t> base = ReadMemoryReference(args.value(QLatin1String("memoryReference")).toString());
    const std::optional<int64_t> offset = Integer(args, "offset", 0);
    // A missing count becomes -1, and ReadMemoryBody judges it along with the address base +
    // offset; the general text stays only when an argument cannot be read.
    const std::optional<int64_t> count = Integer(args, "count", -1);
    QString error = QStringLiteral("readMemory needs a memoryReference, a count and whole numbers.");
    std::optional<QJsonObject> body;
    if (base && offset && count) body = ReadMemoryBody(GetChip(), *base + *offset, *count, error);
    if (!body) {
        m_channel.Fail(a_request, error);
        return;
    }
    m_channel.Respond(a_request, *body);
}

void DapSession::WriteMemory(const DapRequest& a_request)
{
    const QJsonObject& args = a_request.arguments;
    const std::optional<int64_t> base = ReadMemoryReference(args.value(QLatin1String("memoryReference")).toString());
    const std::optional<int64_t> offset = Integer(args, "offset", 0);
    const auto data = QByteArray::fromBase64Encoding(args.value(QLatin1String("data")).toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!base || !offset || !data) {
        m_channel.Fail(a_request, QStringLiteral("writeMemory needs a memoryReference and base64 data."));
        return;
    }
    const int64_t start = *base + *offset;
    const int64_t end = start + data.decoded.size();
    const bool partial = args.value(QLatin1String("allowPartial")).toBool(false);
    // The start must lie inside memory. A run past CHIP_MEMORY_SIZE is refused unless allowPartial
    // is set: four bytes starting two before the end fail, while with allowPartial the write goes
    // ahead and WriteMemoryBytes decides how much lands.
    if (start < 0 || start >= int64_t(CHIP_MEMORY_SIZE) || (end > int64_t(CHIP_MEMORY_SIZE) && !partial)) {
        m_channel.Fail(a_request, QStringLiteral("The bytes do not fit into the chip's 64 KB."));
        return;
    }
    // The pending error is cleared so that a fault taken after the write belongs to this write.
    TakeError();
    const MemoryWrite written = WriteMemoryBytes(GetChip(), start, data.decoded);
    const std::optional<ErrorRecord> fault = TakeError();
    // Any byte written counts as an edit for the history, even when the rest was refused.
    if (written.written > 0) GetHistory().AfterEdit();
    // A refusal fails the request unless partial writes were allowed and at least one byte went
    // in; in that case bytesWritten reports how many.
    if (written.refused && !(partial && written.written > 0)) {
        m_channel.Fail(a_request, fault ? fault->text : QStringLiteral("The chip refused the write."));
        return;
    }
    m_channel.Respond(a_request, QJsonObject{{"bytesWritten", qint64(written.written)}});
}

void DapSession::Disassemble(const DapRequest& a_request)
{
    const QJsonObject& args = a_request.arguments;
    const std::optional<int64_t> base = ReadMemoryReference(args.value(QLatin1String("memoryReference")).toString());
    const std::optional<int64_t> offset = Integer(args, "offset", 0);
    const std::optional<int64_t> skip = Integer(args, "instructionOffset", 0);
    const std::optional<int64_t> count = Integer(args, "instructionCount", -1);
    // A generous bound, so that a wrong count cannot make the adapter build a huge answer.
    constexpr int64_t MOST_INSTRUCTIONS = 0x10000;
    // A missing instructionCount becomes -1 and is refused, so the count is required.
    // instructionOffset may be negative, for instructions before the address, down to -0x10000.
    if (!base || !offset || !skip || !count || *count < 0 || *count > MOST_INSTRUCTIONS ||
        *skip < -MOST_INSTRUCTIONS || *skip > MOST_INSTRUCTIONS) {
        m_channel.Fail(a_request, QStringLiteral("disassemble needs a memoryReference and an instructionCount "
                                                 "of at most 65536."));
        return;
    }
    // resolveSymbols defaults to false when absent.
    DisassemblyRequest request{*base + *offset, *skip, *count, args.value(QLatin1String("resolveSymbols")).toBool()};
    // The callback adds location and line only for instructions that the listing maps to a source
    // line.
    const QJsonArray instructions = DisassembleInstructions(
        GetChip(), request, m_sources, m_pLoader->Symbols(), [this](QJsonObject& a_out, const SourceLocation& a_where) {
            a_out.insert(QStringLiteral("location"), SourceObject(a_where.file));
            a_out.insert(QStringLiteral("line"), ToClientLine(a_where.line));
        });
    m_channel.Respond(a_request, QJsonObject{{"instructions", instructions}});
}
