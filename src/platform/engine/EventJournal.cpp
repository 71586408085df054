#include "engine/EventJournal.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "time/Time.h"

namespace ov {

std::string EventValue::Text() const {
    if (const auto* s = std::get_if<std::string>(&v_)) return *s;
    return {};
}

const EventValue* JournalEvent::Field(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

EventJournal::EventJournal(const Time& clock) : clock_(clock) {}

EventJournal* EventJournal::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->journal() : nullptr;
}

void EventJournal::Record(std::string_view kind, EventFields fields) {
    if (events_.size() >= kCapacity) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back({clock_.frameCount, std::string(kind), std::move(fields)});
    ++recorded_;
}

std::vector<JournalEvent> EventJournal::Since(uint64_t mark) const {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(recorded_ - std::min(mark, recorded_), events_.size()));
    return {events_.end() - static_cast<std::ptrdiff_t>(n), events_.end()};
}

std::vector<JournalEvent> EventJournal::Drain() {
    std::vector<JournalEvent> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    events_.clear();
    dropped_ = 0;
    return out;
}

std::string EventJournal::ToJson(const std::vector<JournalEvent>& events) {
    // nlohmann's ordered_json keeps the members in the order they were recorded.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const JournalEvent& e : events) {
        nlohmann::ordered_json item;
        item["frame"] = e.frame;
        item["kind"] = e.kind;
        // Named members rather than a structured binding: the web build's compiler cannot
        // capture bindings in the lambda below.
        for (const auto& field : e.fields) {
            const auto& key = field.first;
            const auto& value = field.second;
            // "frame" and "kind" belong to the journal; a field of that name cannot replace them.
            if (key == "frame" || key == "kind") continue;
            if (const double* n = std::get_if<double>(&value.Get()); n && std::trunc(*n) == *n && std::fabs(*n) < 9e15)
                item[key] = static_cast<int64_t>(*n);  // counts read as counts
            else
                std::visit([&](const auto& v) { item[key] = v; }, value.Get());
        }
        list.push_back(std::move(item));
    }
    return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace ov
