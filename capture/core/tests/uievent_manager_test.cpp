#include "core/logger.h"
#include "core/testing/temp_home.h"
#include "core/uievent_manager.h"
#include "core/uievents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// An event that reports when it is freed.
class TTrackedEvent : public TUIEvent {
public:
    TTrackedEvent(TUIEventType type, int id, std::vector<int>& freed)
        : TUIEvent(nullptr, type), Id(id), freed_(freed) {}
    ~TTrackedEvent() override { freed_.push_back(Id); }
    int Id;

private:
    std::vector<int>& freed_;
};

struct TDelivery {
    std::string listener;
    int id;
    std::thread::id thread;
};

class TRecordingListener : public IUIEventListener {
public:
    TRecordingListener(std::string name, std::vector<TDelivery>& log) : name_(std::move(name)), log_(log) {}
    void ProcessEvent(const TUIEvent& event) override {
        log_.push_back({name_, static_cast<const TTrackedEvent&>(event).Id, std::this_thread::get_id()});
        if (OnEvent) {
            OnEvent(event);
        }
    }
    std::function<void(const TUIEvent&)> OnEvent;

private:
    std::string name_;
    std::vector<TDelivery>& log_;
};

class UIEventManager : public ::testing::Test {
protected:
    std::unique_ptr<TUIEvent> Event(int id) { return std::make_unique<TTrackedEvent>(UEV_NONE, id, freed); }
    std::shared_ptr<TRecordingListener> Listener(const std::string& name) {
        auto listener = std::make_shared<TRecordingListener>(name, deliveries);
        manager.AddListener(listener);
        return listener;
    }
    std::vector<std::string> Received() const {
        std::vector<std::string> result;
        for (const auto& d : deliveries) {
            result.push_back(d.listener + std::to_string(d.id));
        }
        return result;
    }

    std::vector<int> freed;
    std::vector<TDelivery> deliveries;
    TUIEventManager manager;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(UIEventManager, DispatchReachesEveryListenerInOrderAndFreesTheEvent) {
    EXPECT_TRUE(manager.DispatchEvent(Event(1)));
    EXPECT_EQ(freed, std::vector<int>{1}) << "no listeners: freed all the same";

    Listener("a");
    Listener("b");
    EXPECT_TRUE(manager.DispatchEvent(Event(2)));
    EXPECT_EQ(Received(), (Strings{"a2", "b2"}));
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
}

TEST_F(UIEventManager, QueuedEventsAreDeliveredOneATickOldestFirst) {
    manager.OnTimer();
    EXPECT_FALSE(manager.Busy());

    Listener("a");
    Listener("b");
    for (int id = 1; id <= 3; ++id) {
        manager.PostEvent(Event(id));
    }
    EXPECT_TRUE(deliveries.empty());
    manager.OnTimer();
    EXPECT_EQ(Received(), (Strings{"a1", "b1"}));
    EXPECT_EQ(freed, std::vector<int>{1});
    manager.OnTimer();
    manager.OnTimer();
    manager.OnTimer();
    EXPECT_EQ(Received(), (Strings{"a1", "b1", "a2", "b2", "a3", "b3"}));
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(manager.Busy());
}

TEST_F(UIEventManager, ARaisingListenerStopsThatEventOnlyAndTheEventIsStillFreed) {
    auto a = Listener("a");
    Listener("b");
    a->OnEvent = [](const TUIEvent& event) {
        if (static_cast<const TTrackedEvent&>(event).Id == 1) {
            throw std::runtime_error("listener failed");
        }
    };
    EXPECT_FALSE(manager.DispatchEvent(Event(1)));
    EXPECT_EQ(freed, std::vector<int>{1});

    manager.PostEvent(Event(2));
    manager.PostEvent(Event(3));
    a->OnEvent = [](const TUIEvent&) { throw 42; };
    manager.OnTimer();
    a->OnEvent = nullptr;
    manager.OnTimer();
    EXPECT_EQ(Received(), (Strings{"a1", "a2", "a3", "b3"}));
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(manager.Busy());
}

TEST_F(UIEventManager, TicksWhileAListenerPumpsDoNothingAndItsOwnPostsJoinTheQueue) {
    auto a = Listener("a");
    manager.PostEvent(Event(1));
    manager.PostEvent(Event(2));
    a->OnEvent = [&](const TUIEvent& event) {
        if (static_cast<const TTrackedEvent&>(event).Id == 1) {
            EXPECT_TRUE(manager.Busy());
            manager.OnTimer(); // a tick arriving while the listener pumps the event loop
            manager.PostEvent(Event(3));
        }
    };
    manager.OnTimer();
    EXPECT_EQ(Received(), Strings{"a1"});
    EXPECT_EQ(manager.QueuedCount(), 2u);
    manager.OnTimer();
    manager.OnTimer();
    EXPECT_EQ(Received(), (Strings{"a1", "a2", "a3"}));
}

TEST_F(UIEventManager, AListenerAddedTwiceHearsTwiceAndIsRemovedOnceAtATime) {
    auto a = Listener("a");
    manager.AddListener(a);
    manager.DispatchEvent(Event(1));
    EXPECT_TRUE(manager.RemoveListener(a));
    manager.DispatchEvent(Event(2));
    EXPECT_TRUE(manager.RemoveListener(a));
    EXPECT_TRUE(manager.RemoveListener(a));
    manager.DispatchEvent(Event(3));
    EXPECT_EQ(Received(), (Strings{"a1", "a1", "a2"}));
}

TEST_F(UIEventManager, AListenerRemovingItselfDuringDispatchStaysAliveUntilItReturns) {
    std::weak_ptr<TRecordingListener> watch;
    {
        auto a = Listener("a");
        watch = a;
        a->OnEvent = [&](const TUIEvent&) {
            manager.RemoveListener(watch.lock());
            EXPECT_FALSE(watch.expired());
        };
    }
    Listener("b");
    EXPECT_TRUE(manager.DispatchEvent(Event(1)));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Received(), (Strings{"a1", "b1"}));
}

TEST(UIEventManagerLifetime, DestroyingAManagerFreesItsQueueUndeliveredAndReleasesItsListeners) {
    std::vector<int> freed;
    std::vector<TDelivery> deliveries;
    std::weak_ptr<TRecordingListener> watch;
    {
        TUIEventManager manager;
        auto listener = std::make_shared<TRecordingListener>("a", deliveries);
        watch = listener;
        manager.AddListener(std::move(listener));
        manager.PostEvent(std::make_unique<TTrackedEvent>(UEV_NONE, 1, freed));
        manager.PostEvent(std::make_unique<TTrackedEvent>(UEV_NONE, 2, freed));
        EXPECT_FALSE(watch.expired()) << "the list's reference keeps the listener alive";
    }
    EXPECT_EQ(freed, (std::vector<int>{2, 1}));
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(watch.expired());
}

TEST_F(UIEventManager, AnEventPostedFromAWorkerReachesTheListenerOnTheTimersThreadAtALaterTick) {
    Listener("a");
    std::thread worker([this] { manager.PostEvent(Event(7)); });
    worker.join();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(freed.empty());
    manager.OnTimer();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].thread, std::this_thread::get_id());
    EXPECT_EQ(freed, std::vector<int>{7});
}

TEST_F(UIEventManager, APostWaitsWhileTheTimerDispatches) {
    auto a = Listener("a");
    std::thread worker;
    a->OnEvent = [&](const TUIEvent& event) {
        if (static_cast<const TTrackedEvent&>(event).Id == 1) {
            worker = std::thread([this] { manager.PostEvent(Event(2)); });
            EXPECT_EQ(manager.QueuedCount(), 0u);
        }
    };
    manager.PostEvent(Event(1));
    manager.OnTimer();
    worker.join();
    EXPECT_EQ(manager.QueuedCount(), 1u);
}

namespace {

class TCameraStub : public TObject {
public:
    std::string ToString() const override { return "Canon EOS 90D (port 2)"; }
};

class TCameraUIEventListener : public TUIEventListener {
public:
    using TUIEventListener::TUIEventListener;
};

} // namespace

TEST(UIEventListener, LogsEventAndSenderButNotLiveViewReports) {
    TTempHome home;
    InitLogger();
    std::vector<std::string> lines;
    Logger()->SetLogTarget(TLogger::TargetStrings);
    Logger()->SetLogStrings(&lines);

    TCameraStub camera;
    TCameraUIEventListener listener(nullptr);
    listener.ProcessEvent(TCameraConnectedUIEvent(&camera, "Canon EOS 90D", 2));
    listener.ProcessEvent(TPlatformConnectedUIEvent(nullptr));
    listener.ProcessEvent(TLiveViewUIEvent(&camera, TBytes{1, 2}));
    listener.ProcessEvent(TCameraPictureSizeInfoUIEvent(&camera, 1, 1));
    listener.ProcessEvent(TCameraPictureZoomInfoUIEvent(&camera, 0, 0, 1, 1));
    listener.ProcessEvent(TCameraPictureFocusInfoUIEvent(&camera, TCameraFocusInfo{}));
    FinalizeLogger();

    ASSERT_EQ(lines.size(), 2u);
    const auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(lines[0], "  [TCameraUIEventListener]  TUIEventListener.ProcessEvent UEV_CAMERA_CONNECTED "
                                   "(Canon EOS 90D (port 2))"))
        << lines[0];
    EXPECT_TRUE(endsWith(lines[1], "TUIEventListener.ProcessEvent UEV_PLATFORM_CONNECTED (<nil>)")) << lines[1];
}
