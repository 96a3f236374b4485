// The device's messages in the window's message list: a flood through the
// feed against appending and scrolling each message, measured in one run.
#include "messagefeed.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int Flood = 20000;
// A flooding device at full speed: about 1,000 short lines a second, so 20 a frame.
constexpr int PerFrame = 20;

// 20,000 messages through the feed, put into the hidden list once a frame.
void BM_FeedFlood(benchmark::State &state)
{
    for (auto _ : state) {
        QListWidget list;
        list.hide();
        MessageFeed feed(&list);
        for (int i = 0; i < Flood; ++i) {
            feed.append(QStringLiteral("T=%1").arg(i));
            if (i % PerFrame == PerFrame - 1)
                feed.flush();
        }
        feed.flush();
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(int64_t(Flood) * state.iterations());
}
BENCHMARK(BM_FeedFlood)->Unit(benchmark::kMillisecond);

// The yardstick, as the window did before: each message appended to the
// hidden list and the list scrolled to its end, here at 20,000 rows.
void BM_AppendEachAt20000(benchmark::State &state)
{
    QListWidget list;
    list.hide();
    for (int i = 0; i < Flood; ++i)
        list.addItem(QStringLiteral("T=%1").arg(i));
    list.scrollToBottom();
    int n = 0;
    for (auto _ : state) {
        list.addItem(QStringLiteral("T=%1").arg(n++));
        list.scrollToBottom();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendEachAt20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
