/*
 * Decides, for an address whose enabled bit is set, whether the run stops there. Both methods find
 * the address's rule by binary search, so rules must be sorted by address. An address with no rule
 * counts as a plain stop.
 */
#include "cpu/BreakPointSet.h"

#include <algorithm>

#include "chip/Chip.h"

bool BreakPointSet::Decide(uint32_t address, const Chip& chip) const
{
    const auto it = std::lower_bound(rules.begin(), rules.end(), address,
                                     [](const Rule& r, uint32_t a) { return r.address < a; });
    if (it == rules.end() || it->address != address) return true;
    const BreakCondition* c = it->condition.get();
    const ExprContext context{chip};
    if (c != nullptr && !c->condition.Empty() && !c->condition.IsTrue(context)) return false;
    // Only hits whose condition holds are counted. The count is taken before the hit rule is
    // tested, so the rule sees this hit's number.
    const uint32_t hit = it->hits->fetch_add(1, std::memory_order_relaxed) + 1;
    if (c == nullptr) return true;
    if (!c->hits.Holds(hit)) return false;
    if (c->log.Empty()) return true;
    if (logSink != nullptr) {
        char message[512];
        c->log.Format(context, message, sizeof message);
        logSink(message, logContext);
    }
    // A log point never stops the run, even when no sink is set to receive its message.
    return false;
}

bool BreakPointSet::CouldStop(uint32_t address, const Chip& chip) const
{
    const auto it = std::lower_bound(rules.begin(), rules.end(), address,
                                     [](const Rule& r, uint32_t a) { return r.address < a; });
    if (it == rules.end() || it->address != address) return true;
    const BreakCondition* c = it->condition.get();
    if (c == nullptr) return true;
    const ExprContext context{chip};
    if (!c->condition.Empty() && !c->condition.IsTrue(context)) return false;
    return c->log.Empty();
}
