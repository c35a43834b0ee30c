// The measurement table and the undo history of an image with 20 000
// distance lines. Goals: the table's rows built in well under 200 ms, a
// change followed in at most 10 ms, the undo of a 20 000-line delete in at
// most 50 ms. Each benchmark reports the time of one such operation.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/MeasurementTable.h"
#include "model/ProjectEditor.h"
#include "model/WindowEditState.h"

namespace {

constexpr int kLines = 20000;

// Lines spread over an A0 sheet at 400 dpi, as a dense survey would have them.
std::unique_ptr<CImageRecord> SheetWithLines(int count) {
    auto record = std::make_unique<CImageRecord>();
    record->SetResolution(C2DVector(400, 400));
    record->SetFileResolutionSource(ResolutionSource::TiffTags);
    record->SetUnit(UNIT_MM);
    record->SetScale(50);
    CMeasurementSet& set = record->GetMeasurementSet();
    for (int id = 1; id <= count; ++id) {
        const double x = (id * 37) % 13000 + 0.25, y = (id * 91) % 18500 + 0.5;
        const C2DCoordinate a(x, y), b(x + 120 + id % 50, y + 33.75);
        CDistanceLine line;
        line.SetId(id);
        line.SetSegment(C2DLineSegment(a, b), set.MeasureMillimetres(a, b));
        set.AddLine(id, line);
    }
    return record;
}

class CNoWindow : public IWindowEditState {
public:
    CPoint GetGridOrigin() const override { return CPoint(0, 0); }
    void SetGridOrigin(CPoint) override {}
    RulerSettings GetRulerSettings() const override { return RulerSettings(); }
    void SetRulerSettings(const RulerSettings&) override {}
};

// The sheet with its editor, as an image window holds them.
struct EditedSheet {
    std::unique_ptr<CImageRecord> record = SheetWithLines(kLines);
    CMeasurementSet& set = record->GetMeasurementSet();
    CNoWindow window;
    CProjectEditor editor{*record, &window};

    // Selects every line and deletes them in one step.
    void DeleteEveryLine() {
        std::vector<int> all;
        for (const auto& entry : set.GetLines())
            all.push_back(entry.first);
        set.ClearSelection();
        set.SelectLines(all);
        editor.DeleteSelectedLines();
    }
};

void BM_TableBuildsItsRows(benchmark::State& state) {
    auto record = SheetWithLines(kLines);
    for (auto _ : state) {
        CMeasurementTable table;
        table.Refresh(*record);
        benchmark::DoNotOptimize(table.GetRowCount());
    }
    state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_TableBuildsItsRows)->Unit(benchmark::kMillisecond);

// A line selected and deselected in turn: the row's flag follows.
void BM_TableFollowsASelection(benchmark::State& state) {
    auto record = SheetWithLines(kLines);
    CMeasurementSet& set = record->GetMeasurementSet();
    CMeasurementTable table;
    table.Refresh(*record);
    bool selected = false;
    for (auto _ : state) {
        selected = selected ? (set.ClearSelection(), false) : set.SelectLines({kLines / 2});
        benchmark::DoNotOptimize(table.Refresh(*record));
    }
    state.counters["goal_ms"] = 10;
}
BENCHMARK(BM_TableFollowsASelection)->Unit(benchmark::kMillisecond);

// A committed line, then its undo: two changes followed per iteration.
void BM_TableFollowsACommitAndItsUndo(benchmark::State& state) {
    EditedSheet sheet;
    CMeasurementTable table;
    table.Refresh(*sheet.record);
    for (auto _ : state) {
        sheet.set.AddPoint(C2DVector(10, 10));
        sheet.set.AddPoint(C2DVector(500, 700));
        sheet.editor.CommitPendingLine();
        table.Refresh(*sheet.record);
        sheet.editor.Undo();
        benchmark::DoNotOptimize(table.Refresh(*sheet.record));
    }
    state.counters["goal_ms"] = 2 * 10;
}
BENCHMARK(BM_TableFollowsACommitAndItsUndo)->Unit(benchmark::kMillisecond);

// The table after all 20 000 lines come back by an undo.
void BM_TableFollowsTheUndoOfALargeDelete(benchmark::State& state) {
    EditedSheet sheet;
    CMeasurementTable table;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.DeleteEveryLine();
        table.Refresh(*sheet.record);
        sheet.editor.Undo();
        state.ResumeTiming();
        benchmark::DoNotOptimize(table.Refresh(*sheet.record));
    }
}
BENCHMARK(BM_TableFollowsTheUndoOfALargeDelete)->Unit(benchmark::kMillisecond);

void BM_UndoOfA20000LineDelete(benchmark::State& state) {
    EditedSheet sheet;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.DeleteEveryLine();
        state.ResumeTiming();
        benchmark::DoNotOptimize(sheet.editor.Undo());
    }
    state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_UndoOfA20000LineDelete)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
