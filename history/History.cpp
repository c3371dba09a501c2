#include "history/History.h"

#include <algorithm>

namespace {

enum : uint8_t {
    ENTRY_SNAPSHOT = 0,
    ENTRY_RUN_START = 1, // a debug run began: a new slice
    ENTRY_RUN_END = 2,   // the run ended: single steps from here on
    ENTRY_KEY = 3,       // the port pins as a Scan of the keyboard left them
    ENTRY_KEYBOARD = 4,  // the keyboard's own state where a run, a step or a slice ended
};

constexpr size_t NO_ENTRY = SIZE_MAX;

} // namespace

struct History::Entry {
    uint64_t position = 0;
    uint8_t kind = ENTRY_SNAPSHOT;
    Advance mode = Advance::Steps; // a snapshot's: how the machine went on from it
    uint32_t ordinal = 0;          // a key entry's: which Scan at its position
    uint8_t pins[3] = {};          // and the port A, C and D bytes it left
    // A snapshot's: the last Scan before it, so that Scans are counted on from there.
    uint64_t scanPosition = UINT64_MAX;
    uint32_t scanOrdinal = 0;
    std::vector<uint8_t> chip;
    std::vector<uint8_t> memory;
    std::shared_ptr<const std::vector<uint8_t>> image;
    std::vector<DeviceState> devices;

    size_t OwnBytes() const
    {
        size_t n = sizeof *this + chip.size() + memory.size();
        for (const DeviceState& d : devices) n += d.bytes.size() + d.name.size() + sizeof d;
        return n;
    }
};

struct HistoryReplayState {
    Chip* chip = nullptr;
    uint64_t position = 0;
    uint32_t total = 0;
    bool haltedBefore = false;
    // During the call of the watch: the line of the watchpoint the step fired, else null.
    const std::string* watchLine = nullptr;
    // After each step with its position: true ends the replay there.
    HistoryWatch watch = nullptr;
    void* watchContext = nullptr;

    void Count()
    {
        position += uint32_t(chip->Per.TotalCycles - total);
        total = chip->Per.TotalCycles;
    }
    static bool AfterStep(const Chip&, void* a_context)
    {
        auto& self = *static_cast<HistoryReplayState*>(a_context);
        self.Count();
        const bool stop = self.watch != nullptr && self.watch(self, self.watchContext);
        self.haltedBefore = self.chip->Per.Halted;
        return stop;
    }
};

History::History(Machine& a_machine, IDeviceStates* a_pDevices, const HistoryLimits& a_limits)
    : m_machine(a_machine), m_pDevices(a_pDevices), m_limits(a_limits),
      m_replay(std::make_unique<RunControl>(a_machine.GetChip(), m_replayList))
{
}

History::~History() = default;

void History::SetLimits(const HistoryLimits& a_limits)
{
    m_limits = a_limits;
    if (m_limits.snapshotEvery == 0) m_limits.snapshotEvery = 1;
    Trim();
    Publish();
}

// ---- recording ------------------------------------------------------------------------

void History::Sync()
{
    const uint32_t total = m_machine.GetChip().Per.TotalCycles;
    m_position += uint32_t(total - m_total);
    m_total = total;
    m_end = std::max(m_end, m_position);
}

void History::FlushEdit()
{
    if (!m_bEditPending) return;
    m_bEditPending = false;
    if (m_entries.empty()) return;
    Truncate();
    // The edit may have set the cycle count: the position goes on from the count it left.
    m_total = m_machine.GetChip().Per.TotalCycles;
    AddSnapshot(Advance::Steps);
    Trim();
    Publish();
}

void History::Clear()
{
    m_bEditPending = false;
    m_entries.clear();
    m_boundaries.clear();
    m_image.reset();
    m_running = false;
    m_position = 0;
    m_end = 0;
    Publish();
}

void History::Restart()
{
    Clear();
    Begin();
}

void History::Begin()
{
    m_entries.clear();
    m_boundaries.clear();
    m_position = 0;
    m_end = 0;
    m_scanPosition = UINT64_MAX;
    m_scanOrdinal = 0;
    m_total = m_machine.GetChip().Per.TotalCycles;
    AddSnapshot(Advance::Steps);
    Publish();
}

void History::Truncate()
{
    m_boundaries.clear();
    m_end = m_position;
    while (!m_entries.empty() && m_entries.back()->position > m_position) m_entries.pop_back();
    // Keys of the step after this position that the replay to here did not reach.
    if (m_keyCut != SIZE_MAX) {
        for (size_t i = m_entries.size(); i-- > m_keyCut;) {
            if (m_entries[i]->kind == ENTRY_KEY && m_entries[i]->position == m_position)
                m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
        }
        m_keyCut = SIZE_MAX;
    }
    if (m_entries.empty()) {
        Begin();
        return;
    }
    m_lastSnapshot = m_entries[LastSnapshotAtOrBefore(m_position, false)]->position;
    // The image of the newest snapshot left.
    m_image = m_entries[LastSnapshotAtOrBefore(m_position, false)]->image;
}

void History::AddSnapshot(Advance a_mode)
{
    const Chip& chip = m_machine.GetChip();
    MachineSnapshot s = CaptureMachine(chip, m_pDevices);
    auto e = std::make_unique<Entry>();
    e->position = m_position;
    e->kind = ENTRY_SNAPSHOT;
    e->mode = a_mode;
    e->chip = std::move(s.chip);
    e->memory = std::move(s.memory);
    e->devices = std::move(s.devices);
    // The program image seldom changes: snapshots share one copy while it stays the same.
    if (m_image == nullptr || *m_image != s.image) {
        m_image = std::make_shared<const std::vector<uint8_t>>(std::move(s.image));
    }
    e->image = m_image;
    e->scanPosition = m_scanPosition;
    e->scanOrdinal = m_scanOrdinal;
    const size_t key = KeyDevice();
    if (key != NO_DEVICE && key < e->devices.size()) m_lastKeyBytes = e->devices[key].bytes;
    m_entries.push_back(std::move(e));
    m_lastSnapshot = m_position;
    m_boundaries.clear();
}

void History::AddMarker(uint8_t a_kind)
{
    auto e = std::make_unique<Entry>();
    e->position = m_position;
    e->kind = a_kind;
    m_entries.push_back(std::move(e));
}

void History::Trim()
{
    auto secondSnapshot = [this]() {
        for (size_t i = 1; i < m_entries.size(); ++i) {
            if (m_entries[i]->kind == ENTRY_SNAPSHOT) return i;
        }
        return NO_ENTRY;
    };
    auto bytes = [this]() {
        size_t n = 0;
        const std::vector<uint8_t>* image = nullptr;
        for (const auto& e : m_entries) {
            n += e->OwnBytes();
            if (e->image != nullptr && e->image.get() != image) {
                image = e->image.get();
                n += image->size();
            }
        }
        return n;
    };
    size_t total = bytes();
    for (;;) {
        const size_t second = secondSnapshot();
        if (second == NO_ENTRY) break;
        const bool tooDeep = m_position - m_entries[second]->position >= m_limits.maxCycles;
        if (!tooDeep && total <= m_limits.maxBytes) break;
        m_entries.erase(m_entries.begin(), m_entries.begin() + std::ptrdiff_t(second));
        m_keyCut = SIZE_MAX; // its indices are gone
        total = bytes();
    }
    m_bytes.store(total, std::memory_order_relaxed);
}

void History::Publish()
{
    m_nEntries.store(m_entries.size(), std::memory_order_relaxed);
    m_earliest.store(m_entries.empty() ? 0 : m_entries.front()->position, std::memory_order_relaxed);
    m_newest.store(m_entries.empty() ? 0 : m_end, std::memory_order_relaxed);
    if (m_entries.empty()) m_bytes.store(0, std::memory_order_relaxed);
}

void History::Open()
{
    if (m_entries.empty()) {
        Begin();
    } else if (m_bEditPending) {
        FlushEdit();
    } else {
        Sync();
        Truncate();
    }
}

void History::BeforeRun()
{
    Open();
    AddMarker(ENTRY_RUN_START);
    m_running = true;
    StartKeyTap();
    Publish();
}

void History::AfterRun()
{
    StopKeyTap();
    if (m_entries.empty()) return;
    Sync();
    NoteKeyboardState();
    AddMarker(ENTRY_RUN_END);
    // The devices as the stop left them (a sound device, for one, finishes its output when
    // the run stops): a replay that passes here gives them these states.
    if (m_pDevices != nullptr) {
        std::vector<DeviceState>& states = m_entries.back()->devices;
        for (size_t i = 0; i < m_pDevices->DeviceCount(); ++i) {
            DeviceState state;
            state.saved = m_pDevices->Save(i, state);
            state.name = m_pDevices->DeviceName(i);
            states.push_back(std::move(state));
        }
    }
    m_running = false;
    Trim();
    Publish();
}

void History::BeforeStep()
{
    Open();
    m_boundaries.clear();
    StartKeyTap();
}

void History::AfterStep()
{
    StopKeyTap();
    if (m_entries.empty()) return;
    Sync();
    NoteKeyboardState();
    if (m_position - m_lastSnapshot >= m_limits.snapshotEvery) {
        AddSnapshot(Advance::Steps);
        Trim();
    }
    Publish();
}

void History::AfterEdit()
{
    if (m_entries.empty()) {
        Begin();
        return;
    }
    m_bEditPending = true;
    FlushEdit();
}

void History::OnSliceEnded()
{
    if (m_entries.empty()) return;
    Sync();
    NoteKeyboardState();
    if (m_position - m_lastSnapshot >= m_limits.snapshotEvery) {
        AddSnapshot(Advance::Run);
        Trim();
    }
    Publish();
}

void History::ResetServed(void* a_context, bool a_done)
{
    auto& self = *static_cast<History*>(a_context);
    if (self.m_entries.empty()) return;
    if (!a_done) {
        self.Sync();
        self.Truncate();
        return;
    }
    // A reset sets the cycle count back to 0; the position goes on from here.
    self.m_total = self.m_machine.GetChip().Per.TotalCycles;
    self.AddSnapshot(self.m_running ? Advance::Run : Advance::Steps);
    self.Trim();
    self.Publish();
}

// ---- replay -----------------------------------------------------------------------------

size_t History::SnapshotCount() const
{
    return size_t(std::count_if(m_entries.begin(), m_entries.end(),
                                [](const auto& e) { return e->kind == ENTRY_SNAPSHOT; }));
}

double History::SecondsBack() const
{
    const uint32_t fcpu = m_machine.GetChip().Per.FCpu;
    if (fcpu == 0) return 0;
    const uint64_t earliest = Earliest();
    const uint64_t now = m_position;
    return now > earliest ? double(now - earliest) / fcpu : 0.0;
}

size_t History::LastSnapshotAtOrBefore(uint64_t a_position, bool a_strictlyBefore) const
{
    for (size_t i = m_entries.size(); i-- > 0;) {
        const Entry& e = *m_entries[i];
        if (e.kind != ENTRY_SNAPSHOT) continue;
        if (a_strictlyBefore ? e.position < a_position : e.position <= a_position) return i;
    }
    return NO_ENTRY;
}

bool History::RestoreEntry(const Entry& a_entry)
{
    MachineSnapshot s;
    s.chip = a_entry.chip;
    s.memory = a_entry.memory;
    s.image = *a_entry.image;
    s.devices = a_entry.devices;
    const RestoreOutcome outcome = RestoreMachine(s, m_machine.GetChip(), m_pDevices);
    for (const std::string& notice : outcome.notices) {
        if (std::find(m_notices.begin(), m_notices.end(), notice) == m_notices.end()) m_notices.push_back(notice);
    }
    return outcome.restored;
}

class History::Replayer {
public:
    Replayer(History& a_history, HistoryReplayState& a_state) : m_history(a_history), m_state(a_state) {}

    // Spends the machine from the state's position up to a_to in the given way; false
    // when the watch ended it early or the machine did not get there.
    bool AdvanceTo(uint64_t a_to, Advance a_mode)
    {
        Chip& chip = *m_state.chip;
        if (m_state.position >= a_to) return true;
        if (m_pendingSlice) {
            chip.Per.SliceCycles = 0; // what the run's start did
            m_pendingSlice = false;
        }
        m_state.haltedBefore = chip.Per.Halted;
        if (a_mode == Advance::Steps) {
            while (m_state.position < a_to) {
                const uint64_t before = m_state.position;
                m_history.m_replay->SingleStep();
                m_state.Count();
                if (m_state.position == before) return false; // a simulation error
                if (Watch(m_history.m_replay->WatchStop())) return false;
                m_state.haltedBefore = chip.Per.Halted;
            }
            return true;
        }
        RunOptions run;
        run.mode = StepMode::Debug;
        run.paced = false;
        run.keepSlice = true;
        run.cycleLimit = a_to - m_state.position;
        // Step by step, no HALT steps spent in one advance: every Scan the way forward made
        // is made again (one it did not make leaves the pins as they are).
        run.stopWhen = &HistoryReplayState::AfterStep;
        run.stopContext = &m_state;
        for (;;) {
            const RunEnd end = m_history.m_replay->RunOnThisThread(run);
            if (end != RunEnd::Watchpoint) return end == RunEnd::CycleLimit;
            // A watchpoint ends the loop before its stop predicate sees the step: the
            // watch sees it here, and the run goes on in the same slice.
            m_state.Count();
            if (Watch(m_history.m_replay->WatchStop())) return false;
            m_state.haltedBefore = chip.Per.Halted;
            if (m_state.position >= a_to) return true;
            run.cycleLimit = a_to - m_state.position;
        }
    }

    void Mark(uint8_t a_kind, Advance& a_mode)
    {
        if (a_kind == ENTRY_RUN_START) {
            a_mode = Advance::Run;
            m_pendingSlice = true;
        } else if (a_kind == ENTRY_RUN_END) {
            a_mode = Advance::Steps;
        }
    }

private:
    // The watch after a step, told the line of the watchpoint it fired (if any).
    bool Watch(const std::string& a_watchLine)
    {
        if (m_state.watch == nullptr) return false;
        m_state.watchLine = a_watchLine.empty() ? nullptr : &a_watchLine;
        const bool stop = m_state.watch(m_state, m_state.watchContext);
        m_state.watchLine = nullptr;
        return stop;
    }

    History& m_history;
    HistoryReplayState& m_state;
    bool m_pendingSlice = false;
};

bool History::GoTo(uint64_t a_position)
{
    FlushEdit();
    if (m_entries.empty() || a_position < m_entries.front()->position || a_position > m_end) return false;
    const size_t start = LastSnapshotAtOrBefore(a_position, false);
    if (start == NO_ENTRY) return false;
    return Walk(start, a_position, nullptr, nullptr);
}

bool History::Walk(size_t a_start, uint64_t a_to, HistoryWatch a_watch, void* a_watchContext)
{
    Chip& chip = m_machine.GetChip();
    // The errors a replay meets were reported when the machine first met them.
    const SimulationErrorSink errors = chip.Errors;
    chip.Errors = SimulationErrorSink{};
    const Entry& from = *m_entries[a_start];
    bool ok = RestoreEntry(from);
    HistoryReplayState state;
    state.chip = &chip;
    state.position = from.position;
    state.total = chip.Per.TotalCycles;
    state.watch = a_watch;
    state.watchContext = a_watchContext;
    Replayer replayer(*this, state);
    Advance mode = from.mode;
    // The keys go to the keyboard at their Scans (OnScan).
    m_pReplay = &state;
    m_nextKey = a_start + 1;
    m_scanPosition = from.scanPosition;
    m_scanOrdinal = from.scanOrdinal;
    StartKeyTap();
    // The keyboard's own state where it was last noted on the way (the replay only gives
    // the pins what it gave them).
    const Entry* keyboard = nullptr;
    for (size_t i = a_start + 1; ok && i < m_entries.size() && m_entries[i]->position <= a_to; ++i) {
        if (m_entries[i]->kind == ENTRY_KEYBOARD) keyboard = m_entries[i].get();
        if (m_entries[i]->kind == ENTRY_KEY || m_entries[i]->kind == ENTRY_KEYBOARD) continue;
        ok = replayer.AdvanceTo(m_entries[i]->position, mode);
        replayer.Mark(m_entries[i]->kind, mode);
        if (ok && m_entries[i]->kind == ENTRY_RUN_END) {
            const std::vector<DeviceState>& states = m_entries[i]->devices;
            for (size_t d = 0; d < states.size() && m_pDevices != nullptr; ++d) {
                if (states[d].saved && d < m_pDevices->DeviceCount()) m_pDevices->Restore(d, states[d]);
            }
            if (!states.empty()) keyboard = nullptr; // newer than any noted before
        }
    }
    if (ok) ok = replayer.AdvanceTo(a_to, mode);
    if (keyboard != nullptr && KeyDevice() != NO_DEVICE) m_pDevices->Restore(m_keyDevice, keyboard->devices.front());
    // The keyboard as the live machine has it from here on.
    if (KeyDevice() != NO_DEVICE) {
        DeviceState now;
        if (m_pDevices->Save(m_keyDevice, now)) m_lastKeyBytes = std::move(now.bytes);
    }
    StopKeyTap();
    m_keyCut = m_nextKey;
    m_pReplay = nullptr;
    chip.Errors = errors;
    m_position = state.position;
    m_total = chip.Per.TotalCycles;
    Publish();
    return ok;
}

// ---- travel -----------------------------------------------------------------------------

bool History::CanStepBack() const
{
    return !m_entries.empty() && m_position > m_entries.front()->position;
}

namespace {

struct BoundaryWatch {
    std::vector<uint64_t>* boundaries;
    static bool Note(HistoryReplayState& a_state, void* a_context)
    {
        static_cast<BoundaryWatch*>(a_context)->boundaries->push_back(a_state.position);
        return false;
    }
};

} // namespace

bool History::StepBack()
{
    FlushEdit();
    if (!CanStepBack()) return false;
    const uint64_t now = m_position;
    const bool cached = !m_boundaries.empty() && m_boundaries.front() < now && m_boundaries.back() >= now;
    if (!cached) {
        // Every boundary from the nearest earlier snapshot up to here.
        const size_t start = LastSnapshotAtOrBefore(now, true);
        if (start == NO_ENTRY) return false;
        std::vector<uint64_t> boundaries{m_entries[start]->position};
        BoundaryWatch watch{&boundaries};
        if (!Walk(start, now, &BoundaryWatch::Note, &watch)) {
            GoTo(now);
            return false;
        }
        m_boundaries = std::move(boundaries);
    }
    const auto it = std::lower_bound(m_boundaries.begin(), m_boundaries.end(), now);
    if (it == m_boundaries.begin()) return false;
    std::vector<uint64_t> keep = std::move(m_boundaries);
    const bool ok = GoTo(*(it - 1));
    m_boundaries = std::move(keep);
    return ok;
}

namespace {

// The stops a forward run would make: break points (tested where the run tests them) and
// the extra stop; the last one before a position.
struct StopWatch {
    const BreakPointSet* breakPoints = nullptr;
    StopPredicate extra = nullptr;
    void* extraContext = nullptr;
    uint64_t before = 0;
    uint64_t lastHit = UINT64_MAX;
    ReverseStop why = ReverseStop::None;
    std::string watchLine;

    static bool Note(HistoryReplayState& a_state, void* a_context)
    {
        auto& self = *static_cast<StopWatch*>(a_context);
        if (a_state.position >= self.before) return false;
        const Chip& chip = *a_state.chip;
        // A watchpoint stops a forward run after the step, before its break point test.
        if (a_state.watchLine != nullptr) {
            self.lastHit = a_state.position;
            self.why = ReverseStop::Watchpoint;
            self.watchLine = *a_state.watchLine;
            return false;
        }
        // A step that leaves a halted CPU halted arrives nowhere.
        const bool arrived = !a_state.haltedBefore || !chip.Per.Halted;
        const uint16_t pc = chip.Cpu.PC;
        // Looking back counts no hits and writes no log point's message.
        if (arrived && self.breakPoints != nullptr && self.breakPoints->Has(pc) &&
            self.breakPoints->CouldStop(pc, chip)) {
            self.lastHit = a_state.position;
            self.why = ReverseStop::BreakPoint;
        } else if (self.extra != nullptr && self.extra(chip, self.extraContext)) {
            self.lastHit = a_state.position;
            self.why = ReverseStop::Condition;
        }
        return false;
    }
};

} // namespace

ReverseStop History::ReverseContinue(const BreakPointList& a_breakPoints, StopPredicate a_extraStop,
                                     void* a_extraContext)
{
    FlushEdit();
    m_watchStop.clear();
    if (!CanStepBack()) return ReverseStop::None;
    const uint64_t now = m_position;
    // The replay fires the list's watchpoints as the forward run did; only while looking.
    m_replayList.SetWatchpoints(a_breakPoints.Watchpoints());
    StopWatch watch;
    watch.breakPoints = a_breakPoints.AcquireSet();
    watch.extra = a_extraStop;
    watch.extraContext = a_extraContext;
    watch.before = now;
    // Segment by segment backwards, each walked forward from its snapshot.
    uint64_t to = now;
    bool ok = true;
    while (watch.lastHit == UINT64_MAX) {
        const size_t start = LastSnapshotAtOrBefore(to, true);
        if (start == NO_ENTRY) break;
        if (!Walk(start, to, &StopWatch::Note, &watch)) {
            ok = false;
            break;
        }
        to = m_entries[start]->position;
    }
    a_breakPoints.ReleaseSet();
    m_replayList.SetWatchpoints({});
    m_boundaries.clear();
    if (!ok) {
        GoTo(now);
        return ReverseStop::None;
    }
    if (watch.lastHit != UINT64_MAX) {
        GoTo(watch.lastHit);
        if (watch.why == ReverseStop::Watchpoint) m_watchStop = std::move(watch.watchLine);
        return watch.why;
    }
    GoTo(m_entries.front()->position);
    return ReverseStop::Start;
}

// ---- the keyboard -------------------------------------------------------------------------

size_t History::KeyDevice()
{
    if (m_keyDevice != NO_DEVICE || m_pDevices == nullptr) return m_keyDevice;
    for (size_t i = 0; i < m_pDevices->DeviceCount(); ++i) {
        if (m_pDevices->DeviceName(i) == "keyboard") m_keyDevice = i;
    }
    return m_keyDevice;
}

void History::StartKeyTap()
{
    if (KeyDevice() == NO_DEVICE) return;
    m_keyTap.Install(m_machine.GetChip(), &History::OnScan, this);
}

void History::StopKeyTap()
{
    m_keyTap.Remove(m_machine.GetChip());
}

void History::NoteScanPosition(uint64_t a_position)
{
    if (a_position == m_scanPosition) {
        ++m_scanOrdinal;
    } else {
        m_scanPosition = a_position;
        m_scanOrdinal = 0;
    }
}

void History::OnScan(void* a_context, bool a_bBefore)
{
    auto& self = *static_cast<History*>(a_context);
    Chip& chip = self.m_machine.GetChip();
    uint8_t* m = chip.ChipMemory;
    if (a_bBefore) {
        const uint64_t position = self.m_pReplay != nullptr
                                      ? self.m_pReplay->position + uint32_t(chip.Per.TotalCycles - self.m_pReplay->total)
                                      : self.m_position + uint32_t(chip.Per.TotalCycles - self.m_total);
        self.NoteScanPosition(position);
        self.m_pinsBefore[0] = m[REG_PA];
        self.m_pinsBefore[1] = m[REG_PC];
        self.m_pinsBefore[2] = m[REG_PD];
        return;
    }
    if (self.m_pReplay != nullptr) {
        // Replaying: the pins as this Scan left them on the way forward.
        const uint8_t* pins = self.m_pinsBefore;
        for (; self.m_nextKey < self.m_entries.size(); ++self.m_nextKey) {
            const Entry& e = *self.m_entries[self.m_nextKey];
            if (e.kind != ENTRY_KEY || e.position < self.m_scanPosition ||
                (e.position == self.m_scanPosition && e.ordinal < self.m_scanOrdinal)) {
                continue;
            }
            if (e.position == self.m_scanPosition && e.ordinal == self.m_scanOrdinal) {
                pins = e.pins;
                ++self.m_nextKey;
            }
            break;
        }
        m[REG_PA] = pins[0];
        m[REG_PC] = pins[1];
        m[REG_PD] = pins[2];
        return;
    }
    // Recording: a Scan that changed the pins, by a key the user pressed or released or
    // by the scan lines the firmware drives.
    if (m[REG_PA] == self.m_pinsBefore[0] && m[REG_PC] == self.m_pinsBefore[1] && m[REG_PD] == self.m_pinsBefore[2])
        return;
    auto e = std::make_unique<Entry>();
    e->position = self.m_scanPosition;
    e->kind = ENTRY_KEY;
    e->ordinal = self.m_scanOrdinal;
    e->pins[0] = m[REG_PA];
    e->pins[1] = m[REG_PC];
    e->pins[2] = m[REG_PD];
    self.m_entries.push_back(std::move(e));
}

void History::NoteKeyboardState()
{
    const size_t key = KeyDevice();
    if (key == NO_DEVICE || m_entries.empty()) return;
    DeviceState state;
    if (!m_pDevices->Save(key, state) || state.bytes == m_lastKeyBytes) return;
    m_lastKeyBytes = state.bytes;
    auto e = std::make_unique<Entry>();
    e->position = m_position;
    e->kind = ENTRY_KEYBOARD;
    e->devices.push_back(std::move(state));
    m_entries.push_back(std::move(e));
}
