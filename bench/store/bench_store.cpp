// Storing the four key layers that a key-map read-back brings in (135 keys
// each): through the vector form of InsertKeyData (one transaction per
// layer) next to the same records stored one by one, each in a commit of
// its own. The database lives in a temporary data home on the same disk as
// the working directory, so every commit pays its real sync.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

#include "app/AppIdentity.h"
#include "store/DeviceDB.h"

namespace {

constexpr int kLayers = 4;
constexpr int kKeysPerLayer = 135;

QVector<KeyboardKey> layerRecords(int layer, int round)
{
    QVector<KeyboardKey> keys;
    keys.reserve(kKeysPerLayer);
    for (int i = 0; i < kKeysPerLayer; ++i) {
        KeyboardKey key;
        key.profile = 1;
        key.keyvalue = 4 + i;
        key.fnlayer = layer;
        key.macrotype = 2;
        // A new function every round, so each store really replaces a row.
        key.macrovalue = 4 + (i + round) % 200;
        key.macrodesc = QStringLiteral("F%1").arg(key.macrovalue);
        keys.append(key);
    }
    return keys;
}

// Times storing the four layers of a round with storeLayer; building the
// records is not timed.
template <typename StoreLayer>
void timeFourLayers(benchmark::State& state, StoreLayer storeLayer)
{
    DeviceDB* store = DeviceDB::getDBInst();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVector<QVector<KeyboardKey>> layers;
        for (int layer = 0; layer < kLayers; ++layer)
            layers.append(layerRecords(layer, round));
        ++round;
        state.ResumeTiming();
        for (const QVector<KeyboardKey>& layer : layers)
            storeLayer(store, layer);
    }
    state.SetItemsProcessed(state.iterations() * kLayers * kKeysPerLayer);
}

void BM_FourLayersVector(benchmark::State& state)
{
    timeFourLayers(state, [](DeviceDB* store, const QVector<KeyboardKey>& layer) {
        benchmark::DoNotOptimize(store->InsertKeyData(layer));
    });
}

void BM_FourLayersOneCommitEach(benchmark::State& state)
{
    timeFourLayers(state, [](DeviceDB* store, const QVector<KeyboardKey>& layer) {
        for (const KeyboardKey& key : layer)
            benchmark::DoNotOptimize(store->InsertKeyData(key));
    });
}

BENCHMARK(BM_FourLayersVector)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FourLayersOneCommitEach)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::currentPath() + QStringLiteral("/bench-store-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary data home\n");
        return 1;
    }
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    ardel::setApplicationIdentity();
    if (!DeviceDB::getDBInst()->initDB(QStringLiteral("bench"))) {
        std::fprintf(stderr, "cannot open the benchmark database\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DeviceDB::getDBInst()->closeDB();
    return 0;
}
