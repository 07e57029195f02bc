// Redraw variants and the frame composer.
#pragma once

void redrawFull();
void redrawTurned();
void redrawForward();
void redrawFrame();
void composeFrame();
void refineNearStars();
