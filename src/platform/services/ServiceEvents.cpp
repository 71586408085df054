/*
 * Wraps each service event as a "service" entry in the current journal.
 */
#include "services/ServiceEvents.h"

#include "engine/EventJournal.h"

namespace ov {

void ServiceEvents::Record(const std::string& name, std::vector<std::string> args) {
    // Looked up on every call; with no journal the event is dropped, not queued.
    if (EventJournal* journal = EventJournal::Current())
        journal->Record("service", {{"name", name}, {"args", EventValue::Strings(std::move(args))}});
}

}  // namespace ov
