// The image picker's folder loading: AddImagesFromFolder over 200 small PNG
// files against TPicture::LoadFromFile of the same files, alternately in the
// same run (processor time; aim: at most 1.2x).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/gridlib_editors/EditorUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/editors/VynImagePickerDropDown.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/PngImage.h"
#include "platform/ui/Forms.h"

namespace {

// A folder of Count 24 x 24 PNG files, each a little different.
std::filesystem::path PngFolder(Integer Count) {
  namespace fs = std::filesystem;
  // The folder's name carries the process id, and remove_all clears anything an earlier run left
  // under that name, so the folder holds only this run's files.
  const fs::path dir = fs::temp_directory_path() / ("ferrowick-bench-png-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (Integer i = 0; i < Count; ++i) {
    TBitmap b;
    b.SetPixelFormat(TPixelFormat::pf24bit);
    b.SetSize(24, 24);
    // The fill colour steps by 0x010203 per file and repeats every 80 files, while the ellipse's
    // bounds vary with i % 12, i % 7 and i % 5; for example, i = 3 fills 0x030609 and draws the
    // ellipse from (3, 3) to (21, 21).
    b.Canvas()->Brush()->SetColor(static_cast<TColor>(0x010203 * (i % 80)));
    b.Canvas()->FillRect(TRect{0, 0, 24, 24});
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->Ellipse(i % 12, i % 12, 24 - i % 7, 24 - i % 5);
    TPngImage png;
    png.Assign(&b);
    png.SaveToFile(Utf8ToString((dir / ("picture" + std::to_string(1000 + i) + ".png")).string()));
  }
  return dir;
}

void BM_AddImagesFromFolder(benchmark::State& state) {
  StartEditorUnits();
  constexpr Integer count = 200;
  const std::filesystem::path dir = PngFolder(count);
  std::vector<String> files;
  // The reference side loads the very files listed from the folder, so both sides read the same
  // set.
  for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(Utf8ToString(e.path().string()));
  const String mask = Utf8ToString((dir / "*.png").string());
  TForm* form = TForm::CreateNew<TForm>(Application);
  auto* picker = new TVynImagePickerDropDown(form);
  picker->SetParent(form);
  cpuratio::CompareAlternately(
      state,
      [&] {
        // Clearing first makes every round add all 200 images anew instead of piling onto the last
        // round's items.
        picker->Items()->Clear();
        picker->AddImagesFromFolder(mask, true);
      },
      [&] {
        for (const String& f : files) {
          auto p = std::make_unique<TPicture>();
          p->LoadFromFile(f);
          benchmark::DoNotOptimize(p->Width());
        }
      });
  // Checked after the comparison, this holds the last round of the picker to one item per file.
  if (picker->Items()->Count() != count) state.SkipWithError("not every file made an item");
  form->Free();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AddImagesFromFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
