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
#include "overlay/status_lines.h"
#include "render/figure_lines.h"
#include "render/figure_projection.h"
#include "render/projection.h"
#include "shell/commands.h"
#include "shell/intro.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "shell/state_file.h"

void resetProgramState() {
    resetStartup();
    resetIntro();
    resetMainLoop();
    resetCommands();
    resetViewState();
    resetProjection();
    resetFlight();
    resetJourneys();
    resetPointerState();
    resetDisplay();
    resetText();
    resetMouse();
    resetStatusLines();
    resetLabels();
    resetCommandBar();
    resetFigureLines();
    resetFigureProjection();
    resetFigureNames();
    resetStartView();
}
