// DapSession: the break point requests. Source lines come to addresses through the
// listing, functions through the map's symbols, instructions as they are; all of them end
// in the machine's one break point list.
#include "app/dap/DapSession.h"

#include "app/dap/DapMemory.h"
#include "app/dap/DapVariables.h"
#include "cpu/Watchpoint.h"

namespace {

// A refused break point as the editor shows it: its id, verified false and the reason as its
// message. Every refusal in these requests goes through here, so each asked-for break point still
// gets exactly one entry in the answer, in the order it was asked.
QJsonObject Unverified(int a_nId, const QString& a_strMessage)
{
    return QJsonObject{{"id", a_nId}, {"verified", false}, {"message", a_strMessage}};
}

// The request's list of break points, or an error text.
std::optional<QJsonArray> BreakpointList(const DapRequest& a_request, QString& a_strError)
{
    const QJsonValue list = a_request.arguments.value(QLatin1String("breakpoints"));
    // An absent or null list counts as empty, so the request goes on and replaces its owner's
    // break points with none.
    if (list.isUndefined() || list.isNull()) return QJsonArray{};
    if (!list.isArray()) {
        a_strError = QStringLiteral("\"breakpoints\" must be a list.");
        return std::nullopt;
    }
    // Every entry is checked before any is used, so a single entry that is not an object fails the
    // whole request rather than just that entry; the callers can then call toObject on each entry
    // without a check of their own.
    for (const QJsonValue& bp : list.toArray()) {
        if (!bp.isObject()) {
            a_strError = QStringLiteral("Each break point must be an object.");
            return std::nullopt;
        }
    }
    return list.toArray();
}

} // namespace

// The lookup that the expression compilers are given: a name resolves through the loaded map's
// symbols, and with no loader every name is unknown. The lambda captures this, so it must not
// outlive the session.
ExprSymbolLookup DapSession::SymbolLookup() const
{
    return [this](const std::string& a_name, int32_t& a_value) {
        return m_pLoader != nullptr && m_pLoader->Symbols().Lookup(a_name, a_value);
    };
}

// Compiles one break point's condition, hit condition and log message; an absent field reads as an
// empty string. On success a_rule is null when the compiled rule is Plain, so a break point with
// none of the three carries no rule at all. On failure a_rule is left as it was and the compiler's
// text goes to a_strError.
bool DapSession::CompileRule(const QJsonObject& a_bp, std::shared_ptr<const BreakCondition>& a_rule,
                             QString& a_strError) const
{
    const std::string condition = a_bp.value(QLatin1String("condition")).toString().toStdString();
    const std::string hits = a_bp.value(QLatin1String("hitCondition")).toString().toStdString();
    const std::string log = a_bp.value(QLatin1String("logMessage")).toString().toStdString();
    BreakCondition rule;
    std::string error;
    if (!CompileBreakCondition(condition, hits, log, SymbolLookup(), rule, error)) {
        a_strError = QString::fromStdString(error);
        return false;
    }
    a_rule = rule.Plain() ? nullptr : std::make_shared<const BreakCondition>(std::move(rule));
    return true;
}

// The answer entry for a break point at a bare address: always verified, with its instruction
// reference. Source and line are added only where the listing maps the address to a source line.
QJsonObject DapSession::AddressBreakpoint(int a_nId, uint16_t a_address) const
{
    QJsonObject out{{"id", a_nId}, {"verified", true}, {"instructionReference", MemoryReference(a_address)}};
    if (const std::optional<SourceLocation> where = m_sources.Locate(a_address)) {
        out.insert(QStringLiteral("source"), SourceObject(where->file));
        out.insert(QStringLiteral("line"), ToClientLine(where->line));
    }
    return out;
}

// Replace swaps out only this owner's wanted set, so each source file, the instruction break
// points and the function break points keep their own sets apart. Apply then brings the machine's
// list in line with m_breakpoints. WhileHeld stops a running program around both steps and resumes
// it afterwards, unless the run ended or was paused meanwhile.
void DapSession::ApplyBreakpoints(const std::string& a_strOwner, std::vector<WantedBreakpoint> a_vWanted)
{
    WhileHeld([&] {
        m_breakpoints.Replace(a_strOwner, std::move(a_vWanted));
        m_breakpoints.Apply(m_pHost->GetMachine().GetBreakPoints());
    });
}

// A path may match several listing files, and each match that has code at the line gets its own
// wanted break point. The answer entry for each line reports only the first match, with the source
// of files.front(). All wanted break points are applied at the end in one go, even when none could
// be placed, so the owner's previous set is always replaced.
QJsonArray DapSession::PlaceSourceBreakpoints(const std::string& a_strOwner, SourceRequest& a_request)
{
    const QString path = a_request.source.value(QLatin1String("path")).toString();
    const int reference = a_request.source.value(QLatin1String("sourceReference")).toInt();
    std::vector<int> files;
    if (!path.isEmpty()) {
        files = m_sources.FilesFor(path.toStdString());
        // The editor knows where the file is.
        for (int f : files) m_sources.SetPath(f, path.toStdString());
    } else if (reference > 0 && size_t(reference) <= m_sources.Files().size()) {
        // sourceReference is one-based: reference 3 is listing file index 2. A reference of 0, or
        // one beyond the file count, leaves files empty, and every line is then refused.
        files.push_back(reference - 1);
    }
    // The name used in messages and notes: the path's base name, or the name the editor sent when
    // it gave only a reference.
    const QString name = path.isEmpty() ? a_request.source.value(QLatin1String("name")).toString()
                                        : QString::fromStdString(BaseName(path.toStdString()));

    QJsonArray placed;
    std::vector<WantedBreakpoint> wanted;
    // lines, ids and rules are parallel vectors of one length, filled together by SetBreakpoints;
    // index i is one requested break point.
    for (size_t i = 0; i < a_request.lines.size(); ++i) {
        const int32_t line = a_request.lines[i];
        const int id = a_request.ids[i];
        std::shared_ptr<const BreakCondition> rule;
        QString why;
        // A rule that does not compile refuses the line before any file is looked at.
        if (!CompileRule(a_request.rules[i], rule, why)) {
            placed.append(Unverified(id, why));
            continue;
        }
        // When m_strSourceError is set it tells why no listing is available, and it is shown
        // instead of the general text.
        if (files.empty()) {
            placed.append(Unverified(id, m_strSourceError.empty()
                                             ? QStringLiteral("%1 is not a source file of the project's listing.").arg(name)
                                             : QString::fromStdString(m_strSourceError)));
            continue;
        }
        std::optional<SourcePlacement> first;
        for (int f : files) {
            const std::optional<SourcePlacement> at = m_sources.Place(f, line);
            if (!at) continue;
            if (!first) first = at;
            // The note names the break point as name:line, for instance "main.asm:14", with the
            // placed line rather than the asked one.
            wanted.push_back(
                WantedBreakpoint{id, at->address, name.toStdString() + ":" + std::to_string(at->line), rule});
        }
        if (!first) {
            placed.append(Unverified(id, QStringLiteral("No code at line %1 of %2 or after it.").arg(line).arg(name)));
            continue;
        }
        // The answer carries the placed line, turned into the editor's numbering by ToClientLine,
        // so the editor moves its marker to where the break point really sits.
        QJsonObject bp{{"id", id}, {"verified", true}, {"line", ToClientLine(first->line)},
                       {"source", SourceObject(files.front())},
                       {"instructionReference", MemoryReference(first->address)}};
        placed.append(bp);
    }
    ApplyBreakpoints(a_strOwner, std::move(wanted));
    return placed;
}

void DapSession::SetBreakpoints(const DapRequest& a_request)
{
    QString error;
    const std::optional<QJsonArray> list = BreakpointList(a_request, error);
    const QJsonObject source = a_request.arguments.value(QLatin1String("source")).toObject();
    const QString path = source.value(QLatin1String("path")).toString();
    const int reference = source.value(QLatin1String("sourceReference")).toInt();
    // A source is checked only when the list itself is good, so a bad list's own error is the one
    // the editor sees. With neither a path nor a positive reference the request fails.
    if (list && path.isEmpty() && reference <= 0) error = QStringLiteral("setBreakpoints needs a source with a path.");
    if (!error.isEmpty()) {
        m_channel.Fail(a_request, error);
        return;
    }
    // The owner key is the path, or "#" and the reference when there is no path: reference 2 gives
    // "#2".
    const std::string owner = path.isEmpty() ? "#" + std::to_string(reference) : path.toStdString();
    SourceRequest request;
    request.source = source;
    for (const QJsonValue& bp : *list) {
        // FromClientLine turns the editor's line numbering into the listing's. Every entry gets a
        // fresh id from NextId, even when the same break point is sent again.
        request.lines.push_back(FromClientLine(bp.toObject().value(QLatin1String("line")).toInt()));
        request.ids.push_back(m_breakpoints.NextId());
        request.rules.push_back(bp.toObject());
    }
    const QJsonArray placed = PlaceSourceBreakpoints(owner, request);
    // The request is kept under its owner; an empty list drops the owner from the map instead of
    // keeping an empty entry.
    if (request.lines.empty()) m_mapSourceRequests.erase(owner);
    else m_mapSourceRequests[owner] = request;
    m_channel.Respond(a_request, QJsonObject{{"breakpoints", placed}});
}

// Shared by the instruction and function break point requests, which differ only in a_addressOf:
// it turns one entry into an address and a note, or sets the error text. The rule is compiled
// before the address is looked up. Each entry takes an id whether it is placed or refused, and the
// whole set replaces what a_zOwner had before.
void DapSession::SetAddressBreakpoints(const DapRequest& a_request, const char* a_zOwner,
                                       const AddressOf& a_addressOf)
{
    QString error;
    const std::optional<QJsonArray> list = BreakpointList(a_request, error);
    if (!list) {
        m_channel.Fail(a_request, error);
        return;
    }
    QJsonArray placed;
    std::vector<WantedBreakpoint> wanted;
    for (const QJsonValue& value : *list) {
        const int id = m_breakpoints.NextId();
        std::string note;
        std::shared_ptr<const BreakCondition> rule;
        if (!CompileRule(value.toObject(), rule, error)) {
            placed.append(Unverified(id, error));
            continue;
        }
        const std::optional<uint16_t> address = a_addressOf(value.toObject(), note, error);
        if (!address) {
            placed.append(Unverified(id, error));
            continue;
        }
        wanted.push_back(WantedBreakpoint{id, *address, note, rule});
        placed.append(AddressBreakpoint(id, *address));
    }
    ApplyBreakpoints(a_zOwner, std::move(wanted));
    m_channel.Respond(a_request, QJsonObject{{"breakpoints", placed}});
}

void DapSession::SetInstructionBreakpoints(const DapRequest& a_request)
{
    SetAddressBreakpoints(a_request, INSTRUCTION_OWNER,
                          [](const QJsonObject& a_bp, std::string& a_note, QString& a_why) -> std::optional<uint16_t> {
                              const QString reference = a_bp.value(QLatin1String("instructionReference")).toString();
                              const std::optional<int64_t> base = ReadMemoryReference(reference);
                              // The address is the reference plus the offset, where a missing
                              // offset counts as 0: a reference for 0x8000 with offset 3 gives
                              // 0x8003. An unreadable reference becomes -1, so it falls into the
                              // range refusal below along with any sum outside 0..0xFFFF.
                              const int64_t address = base ? *base + a_bp.value(QLatin1String("offset")).toInteger() : -1;
                              if (address < 0 || address > 0xFFFF) {
                                  a_why = QStringLiteral("\"%1\" is no address of the chip.").arg(reference);
                                  return std::nullopt;
                              }
                              // The note is the address written back as a memory reference.
                              a_note = MemoryReference(uint32_t(address)).toStdString();
                              return uint16_t(address);
                          });
}

void DapSession::SetFunctionBreakpoints(const DapRequest& a_request)
{
    SetAddressBreakpoints(a_request, FUNCTION_OWNER,
                          [this](const QJsonObject& a_bp, std::string& a_note, QString& a_why) -> std::optional<uint16_t> {
                              // A function break point sits at the address its name has among the
                              // map's symbols, and the note is the name itself.
                              const QString name = a_bp.value(QLatin1String("name")).toString();
                              int32_t address = -1;
                              if (!m_pLoader->Symbols().Lookup(name.toStdString(), address) || address < 0 ||
                                  address > 0xFFFF) {
                                  a_why = QStringLiteral("The map has no symbol \"%1\" with an address of the chip.")
                                              .arg(name);
                                  return std::nullopt;
                              }
                              a_note = name.toStdString();
                              return uint16_t(address);
                          });
}

void DapSession::SetExceptionBreakpoints(const DapRequest& a_request)
{
    // A simulation error always stops the program; there is nothing to choose.
    if (!a_request.arguments.value(QLatin1String("filters")).toArray().isEmpty()) {
        m_channel.Fail(a_request, QStringLiteral("tevrin-dap has no exception filters: every simulation error stops."));
        return;
    }
    // An empty or absent filters list is answered with success and changes nothing.
    m_channel.Respond(a_request);
}

void DapSession::DataBreakpointInfo(const DapRequest& a_request)
{
    // Memory can be watched, registers and flags cannot: the name of a Watch or I/O
    // Registers variable, a map symbol or an address names the byte.
    const QString name = a_request.arguments.value(QLatin1String("name")).toString();
    // The scope the variable was picked from decides first; a reference that names no scope gives
    // nullopt, and the name is then evaluated.
    const std::optional<DapScope> scope =
        ScopeOf(a_request.arguments.value(QLatin1String("variablesReference")).toInt());
    // A null dataId tells the editor that no data break point can be set here. Every refusal is a
    // successful answer with a description, never a failed request.
    QJsonObject body{{"dataId", QJsonValue::Null}};
    if (scope == DapScope::Registers || scope == DapScope::Flags) {
        body.insert(QStringLiteral("description"),
                    QStringLiteral("%1 is a register of the CPU: only memory can be watched.").arg(name));
        m_channel.Respond(a_request, body);
        return;
    }
    int64_t address = 0;
    ExprError error;
    // The name is evaluated as a constant expression over the map's symbols, so a symbol, a number
    // or an expression of them all work. A result that cannot be evaluated, or that lies outside
    // 0..0xFFFF, is refused.
    if (!EvaluateConstant(name.toStdString(), SymbolLookup(), address, error) || address < 0 || address > 0xFFFF) {
        body.insert(QStringLiteral("description"),
                    QStringLiteral("\"%1\" names no address of the chip to watch.").arg(name));
        m_channel.Respond(a_request, body);
        return;
    }
    // The dataId is the address text, which SetDataBreakpoints later hands to ParseWatchpoint.
    const QString text = AddressText(uint16_t(address));
    const QString label = LabelOf(uint16_t(address));
    body.insert(QStringLiteral("dataId"), text);
    // The description is the address text plus its label, or just the text when there is no label
    // or the label is the name that was typed.
    body.insert(QStringLiteral("description"), label.isEmpty() || label == name ? text : text + QStringLiteral(" ") + label);
    body.insert(QStringLiteral("accessTypes"), QJsonArray{"read", "write", "readWrite"});
    body.insert(QStringLiteral("canPersist"), true);
    m_channel.Respond(a_request, body);
}

// Each entry becomes a watchpoint text of the form dataId:kind, with an optional :condition, read
// by ParseWatchpoint. An accessType of read gives r and readWrite gives rw; anything else, or
// none, gives w. For instance, dataId X with readWrite and condition A==1 gives "X:rw:A==1". The
// watchpoints replace the machine's set in one go, held as for break points. Ids come from NextId
// but are used here only in the answers.
void DapSession::SetDataBreakpoints(const DapRequest& a_request)
{
    QString error;
    const std::optional<QJsonArray> list = BreakpointList(a_request, error);
    if (!list) {
        m_channel.Fail(a_request, error);
        return;
    }
    QJsonArray placed;
    std::vector<Watchpoint> watches;
    for (const QJsonValue& value : *list) {
        const QJsonObject bp = value.toObject();
        const int id = m_breakpoints.NextId();
        // A data break point with a hit condition is refused rather than placed with the count
        // ignored.
        if (!bp.value(QLatin1String("hitCondition")).toString().isEmpty()) {
            placed.append(Unverified(id, QStringLiteral("A data break point takes no hit count.")));
            continue;
        }
        const QString access = bp.value(QLatin1String("accessType")).toString(QStringLiteral("write"));
        const char* kind = access == QLatin1String("read") ? "r" : access == QLatin1String("readWrite") ? "rw" : "w";
        std::string text = bp.value(QLatin1String("dataId")).toString().toStdString() + ":" + kind;
        const QString condition = bp.value(QLatin1String("condition")).toString();
        // A condition made only of blanks is left out of the text.
        if (!condition.trimmed().isEmpty()) text += ":" + condition.toStdString();
        Watchpoint watch;
        std::string why;
        if (!ParseWatchpoint(text, SymbolLookup(), watch, why)) {
            placed.append(Unverified(id, QString::fromStdString(why)));
            continue;
        }
        watches.push_back(std::move(watch));
        placed.append(QJsonObject{{"id", id}, {"verified", true}});
    }
    WhileHeld([&] { m_pHost->GetMachine().GetBreakPoints().SetWatchpoints(std::move(watches)); });
    m_channel.Respond(a_request, QJsonObject{{"breakpoints", placed}});
}
