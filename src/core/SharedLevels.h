#pragma once
// The game's side of the levels players publish to the leaderboard service: publishing a made
// level with its creator's flight to the door, the listing of published levels with their plays
// and best times, and fetching one to play. Runs on a published level go to its board as runs on
// the fifty do (LeaderboardManager). Everything that must not be lost offline waits in prefs.db:
// a request to publish until the service answered it, a downloaded level for as long as it is
// kept, the creator's flight until it is replaced by a newer one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/LevelContent.h"

class SharedLevels {
public:
    /// The last flight to the door of made level N: {"code", "ticks", "trace"}.
    static constexpr const char* kFlightPrefix = "OV_BoardFlight_";
    /// A request to publish, waiting to be sent: this prefix and its id, holding the body.
    static constexpr const char* kPublishPrefix = "OV_BoardPublish_";
    /// A downloaded level's code, by the service's id of it.
    static constexpr const char* kLevelPrefix = "OV_SharedLevel_";

    struct Listed {
        long long id = 0;
        std::string name;
        std::string creator;
        int world = 1;
        int sections = 1;
        long long plays = 0;
        int best = 0;  // ticks; 0: no verified time
    };
    struct Listing {
        enum class State { None, Loading, Ready, Offline };
        State state = State::None;
        bool mostPlayed = false;
        int page = 0;
        bool more = false;
        std::vector<Listed> levels;
    };

    SharedLevels();
    ~SharedLevels();

    /// A level played from the list goes back to the list when the player goes home.
    bool backToList = false;

    /// Level NUMBER, about to be flown, is the made level CODE of SECTIONS sections.
    void Flying(int number, const std::string& code, int sections);
    /// What a board needs of the published level NUMBER being flown, or nothing.
    std::optional<LevelContent> ContentOf(int number) const;
    /// A run of a made level NUMBER reached the door without a shield: kept as its creator's flight.
    void KeepFlight(int number, int ticks, const std::vector<uint8_t>& steps);

    /// Publishes CODE, the made level NUMBER, with its kept flight: queued and sent when the
    /// service can be reached. The phrase key of the reason when it cannot be.
    std::optional<std::string> Publish(int number, const std::string& code);
    /// What became of the last request to publish: a phrase key (SharedPublishSending,
    /// SharedPublishWaiting, SharedPublishChecking, SharedPublished, SharedPublishRefused), or empty.
    const std::string& PublishVerdict() const { return verdict_; }
    /// The service's reason for a refusal, in its words.
    const std::string& PublishDetail() const { return detail_; }
    /// The service's id of the level last published, once accepted.
    long long PublishedId() const { return publishedId_; }
    static std::vector<std::string> QueuedPublications();

    /// Fetches page PAGE of the listing, newest first or most played first.
    void List(bool mostPlayed, int page);
    const Listing& CurrentListing() const { return listing_; }
    /// Counts the changes of the listing: a screen showing it redraws when it changes.
    int ListingVersion() const { return listingVersion_; }

    /// The code of the published level ID: the kept copy at once, or fetched; DONE gets the code,
    /// or empty when it could not be had, and says whether the code is a level worth keeping
    /// (a fetched code is kept only then).
    void Fetch(long long id, std::function<bool(const std::string& code)> done);
    static std::string Kept(long long id);
    /// The ids of the levels kept from earlier downloads, newest id first.
    static std::vector<long long> KeptIds();

    /// Sends what waits and asks for verdicts; called each frame by the leaderboard manager.
    void Update(double now);

private:
    void SendQueued(double now);
    void AskVerdict();
    void Toast(const std::string& key, const std::string& detail = {}) const;

    struct Flown {
        std::string code;
        int sections = 0;
    };
    std::map<int, Flown> flying_;
    std::string verdict_, detail_;
    long long publishedId_ = 0;
    std::set<std::string> sending_;
    std::string awaited_;  // the id of a request sent and stored, its verdict still to come
    bool asking_ = false;
    double nextSend_ = 0, nextAsk_ = 0;
    int failures_ = 0;
    Listing listing_;
    int listingVersion_ = 0;
    // Answers that come after the owner is gone find this expired.
    std::shared_ptr<int> life_;
};
