#include "shell/program_state.h"

#include "display/mouse.h"
#include "display/text.h"
#include "display/video_modes.h"
#include "flight/motion.h"
#include "geometry/view_state.h"
#include "journeys/pointer.h"
#include "journeys/travel.h"
#include "overlay/command_bar.h"
#include "overlay/figure_names.h"
#include "overlay/labels.h"
#include "overlay/picker.h"
#include "overlay/status_lines.h"
#include "projection/figure_projection.h"
#include "projection/projection.h"
#include "render/figure_lines.h"
#include "shell/commands.h"
#include "shell/intro.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "shell/state_file.h"

void resetProgramState() {
    // From the ground up: a layer's reset may read what a lower one owns
    // (resetFlight applies the profile the panel's fastMode names).
    resetViewState();
    resetDisplay();
    resetText();
    resetMouse();
    resetProjection();
    resetFigureProjection();
    resetStatusLines();
    resetLabels();
    resetCommandBar();
    resetFigureNames();
    resetPicker();
    resetFigureLines();
    resetFlight();
    resetJourneys();
    resetStartup();
    resetIntro();
    resetMainLoop();
    resetStartView();
}
