// Arbitrary bytes as a project file for Glimra's $[LcdMatrix]$ reader. Whatever the
// section says, the configuration stays within its bounds, and a panel drawn with it
// places every dot inside the window's client area.
#include <cstdint>
#include <vector>

#include "tests/ProjectFuzzFile.h"
#include "plugins/lcd/model/DotLevels.h"
#include "plugins/lcd/model/LcdMatrixConfig.h"
#include "plugins/lcd/model/LcdPanel.h"

namespace {

void Check(bool a_bHolds)
{
    if (!a_bHolds) __builtin_trap();
}

void CheckConfig(const LcdMatrixConfig& a_config)
{
    Check(a_config.dotWidth >= 1 && a_config.dotWidth <= LCD_MAX_DOT_SIZE);
    Check(a_config.dotHeight >= 1 && a_config.dotHeight <= LCD_MAX_DOT_SIZE);
    Check(a_config.dotSpace >= 0 && a_config.dotSpace <= LCD_MAX_DOT_SIZE);
    Check(a_config.pageCount >= 0 && a_config.pageCount <= LCD_MAX_PAGES);
    Check(a_config.segToRow);
}

// A small panel lit from a memory whose every bit is set; pages beyond its end read 0.
void CheckPicture(const LcdMatrixConfig& a_config)
{
    static const std::vector<uint8_t> memory(65536, 0xFF);
    LcdPanel panel;
    panel.ApplyConfig(a_config);
    panel.SetRows(3);
    panel.SetColumns(17);
    panel.SetDisplayOn(true);
    const PanelSnapshot snapshot = panel.Snapshot();
    const DotLevels dots = ComputeDotLevels(snapshot, memory.data(), int64_t(memory.size()));
    if (a_config.pageCount == 0) {
        Check(dots.levels.empty());
        return;
    }
    Check(dots.rows == 3 && dots.columns == 16);
    const ClientSize client = PanelClientSize(panel.Rows(), panel.Columns(), a_config);
    for (int32_t r = 0; r < dots.rows; ++r) {
        for (int32_t c = 0; c < dots.columns; ++c) {
            Check(dots.At(r, c) <= 15);
            const DotOrigin at = PlaceDot(r, c, a_config, client);
            Check(at.x >= 0 && at.x + a_config.dotWidth <= client.width);
            Check(at.y >= 0 && at.y + a_config.dotHeight <= client.height);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    const char* path = ProjectFuzzFile::Write(a_data, a_size);
    LcdMatrixConfig config;
    config.dotWidth = -7; // the reader starts from the defaults, whatever it is handed
    Check(ReadLcdMatrixConfig(path, config));
    CheckConfig(config);
    CheckPicture(config);
    return 0;
}
