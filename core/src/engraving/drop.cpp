#include "engraving/drop.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/once_cell.h"

namespace engraving {
namespace {

// The queue between the threads that hand values over and the one that frees
// them. Made once and never destroyed: a hand-over may come from a thread
// that outlives the statics, and must still find it.
struct Channel {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Dropped> queue;
  bool stopping = false;  // the process is exiting: free what is queued, then end
  bool closed = false;    // nobody frees any more: hand-overs free on the spot
  std::thread thread;
};

void run(Channel* channel) {
  pthread_setname_np(pthread_self(), "engrave-drop");
  std::vector<Dropped> batch;
  std::unique_lock lock(channel->mutex);
  for (;;) {
    channel->arrived.wait(lock, [&] { return !channel->queue.empty() || channel->stopping; });
    if (channel->queue.empty()) {
      channel->closed = true;
      return;
    }
    batch.swap(channel->queue);
    lock.unlock();
    // In hand-over order; a destructor that hands over more finds the queue
    // open and is served in a later round.
    for (Dropped& value : batch) value = Dropped{};
    batch.clear();
    lock.lock();
  }
}

Channel* channel_at_exit = nullptr;

// Runs with the exit handlers, before the statics made earlier than the
// thread are destroyed: frees the queue and joins.
void stop_at_exit() {
  Channel* channel = channel_at_exit;
  {
    std::lock_guard lock(channel->mutex);
    channel->stopping = true;
  }
  channel->arrived.notify_one();
  if (channel->thread.get_id() == std::this_thread::get_id()) {
    // exit() called by a destructor being freed there: it cannot join itself.
    channel->thread.detach();
    return;
  }
  channel->thread.join();
}

Channel* start() {
  auto* channel = new Channel;  // never freed, see Channel
  try {
    channel->thread = std::thread(run, channel);
  } catch (const std::system_error&) {
    // No thread: every hand-over frees on its own thread.
    channel->closed = true;
    return channel;
  }
  channel_at_exit = channel;
  if (std::atexit(stop_at_exit) != 0) channel->thread.detach();
  return channel;
}

// The sending end of the channel, made by the first hand-over.
constinit base::OnceCell<Channel*> DROPS;

}  // namespace

void drop_off(std::vector<Dropped> values) {
  if (values.empty()) return;
  Channel* channel = DROPS.get_or_init(start);
  bool sent = false;
  {
    std::lock_guard lock(channel->mutex);
    if (!channel->closed) {
      if (channel->queue.empty()) {
        channel->queue.swap(values);
      } else {
        for (Dropped& value : values) channel->queue.push_back(std::move(value));
      }
      sent = true;
    }
  }
  if (!sent) {
    // Nobody frees any more: the values go now, on this thread, outside the lock.
    for (Dropped& value : values) value = Dropped{};
    return;
  }
  channel->arrived.notify_one();
}

}  // namespace engraving
