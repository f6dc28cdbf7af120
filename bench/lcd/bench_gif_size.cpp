// bench_gif_size: what a large GIF costs the GUI thread, per MiB of file,
// up to the import's size limit (ardel::lcd::kMaxGifMiB).
//
// A valid 40 x 30 GIF of three frames, grown to the size given by padding
// (lcdtest::Padding: 0 a comment of 255-byte blocks in front of the first
// frame, which every reader of that frame reads through; 1 the same after
// the last frame; 2 a comment of 1-byte blocks in front; 3 bytes after the
// trailer; 4 clear codes in front of the first frame's own data, which the
// decoder works through), goes through
//   Import      the LCD tab's Import: the check, the copy into the data
//               folder with its sync, the stored row and the preview,
//   Select      the selection of its row: the preview (the check, the first
//               frame, the frame count),
//   FirstDecode the preview's first decode alone (checkGifPictures); a file
//               above the limit shows what its refusal costs,
//   Copy        a plain copy with its sync, as the import makes it.
// bytes_per_second gives MiB/s; 1000 / that is ms per MiB. The Import and
// Select times at the limit are the longest stalls at import and selection.
//
// Run: bench_gif_size --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <unistd.h>

#include "../../tests/device/ScreenTestUtil.h"
#include "DeviceFixture.h"
#include "TestMain.h"
#include "device/ScreenImage.h"
#include "device/SupportedModels.h"
#include "views/lcd/LedGifList.h"
#include "views/lcd/ViewTabLCD.h"
#include "widgets/GData.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QTemporaryDir& sources()
{
    static QTemporaryDir dir;
    return dir;
}

// The padded GIF of `mib` MiB, made once per size and place.
QString paddedGif(qint64 mib, int padding)
{
    const QString path = sources().filePath(QStringLiteral("padded-%1-%2.gif").arg(mib).arg(padding));
    if (!QFile::exists(path)
        && !lcdtest::writePaddedGif(path, lcdtest::encodeGif(lcdtest::solidFrames(3, 40, 30)), mib * kMiB,
                                    lcdtest::Padding(padding)))
        return QString();
    return path;
}

// The LCD tab of an Ardel100 over a fresh store.
struct LcdTab
{
    LcdTab()
    {
        ardel::test::freshStore(QStringLiteral("ardel100"));
        GData& g = GData::GDataInst();
        g.m_device_type = ModelType::Ardel100;
        g.SetLanguageLCID(1033);
        view.setGeometry(58, 55, 1198, 664);
        view.init_ui();
        view.execute_task(600);
    }
    ViewTabLCD view;
};

void finish(benchmark::State& state, qint64 mib)
{
    state.SetBytesProcessed(state.iterations() * mib * kMiB);
    state.counters["MiB"] = double(mib);
}

void Import(benchmark::State& state)
{
    const qint64 mib = state.range(0);
    const QString path = paddedGif(mib, int(state.range(1)));
    LcdTab tab;
    ViewTabLCD::setFileChooser([path](QWidget*) { return path; });
    for (auto _ : state) {
        tab.view.slot_click_import_gif();
        state.PauseTiming();
        // The row and its copy go again, so that every import copies.
        if (tab.view.gifList()->items.size() > 2) {
            tab.view.gifList()->SetSelectItem(2);
            tab.view.slot_click_delete_gif();
        } else {
            state.SkipWithError("the import was refused");
        }
        state.ResumeTiming();
    }
    ViewTabLCD::setFileChooser({});
    finish(state, mib);
}

void Select(benchmark::State& state)
{
    const qint64 mib = state.range(0);
    const QString path = paddedGif(mib, int(state.range(1)));
    LcdTab tab;
    for (auto _ : state)
        tab.view.slot_ledgiflist_leftbuttondown(path);
    if (tab.view.GetFrameSize() != 3)
        state.SkipWithError("the preview refused the file");
    finish(state, mib);
}

void FirstDecode(benchmark::State& state)
{
    const qint64 mib = state.range(0);
    const QString path = paddedGif(mib, int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ardel::lcd::checkGifPictures(path));
    finish(state, mib);
}

void Copy(benchmark::State& state)
{
    const qint64 mib = state.range(0);
    const QString path = paddedGif(mib, 0);
    QTemporaryDir target;
    std::vector<char> chunk(64 * 1024);
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        QTemporaryFile out(target.filePath(QStringLiteral("copy-XXXXXX")));
        out.open();
        for (qint64 n; (n = in.read(chunk.data(), qint64(chunk.size()))) > 0;)
            out.write(chunk.data(), n);
        out.flush();
        ::fsync(out.handle());
    }
    finish(state, mib);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int padding : { 0, 1, 2, 3, 4 })
        for (int mib : { 4, ardel::lcd::kMaxGifMiB })
            b->Args({ mib, padding });
    b->ArgNames({ "MiB", "padding" });
    b->Unit(benchmark::kMillisecond);
    b->Iterations(2);
}

BENCHMARK(Import)->Apply(sizes);
BENCHMARK(Select)->Apply(sizes);
BENCHMARK(FirstDecode)->Apply(sizes)->Args({ ardel::lcd::kMaxGifMiB + 1, 4 });
BENCHMARK(Copy)->Args({ ardel::lcd::kMaxGifMiB, 0 })->ArgNames({ "MiB", "padding" })->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    ardel::test::prepareEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
