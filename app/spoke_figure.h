// The demo's figure: a three-way recursion whose leaves each draw one yellow
// spoke, 100 pixels long, from a fixed centre in a direction that is a whole
// multiple of the angle step 1.047172 radians.
#pragma once

// The recursion depth that draw_spoke_figure hands to spoke_branch.  The
// program never changes it (3^500 leaves: the figure does not finish); only
// tests lower it, to see the run sequence reach "pause" and the close.
extern int spoke_figure_depth;

// The angle step, the double nearest 1.047172 (not pi/3).
constexpr double spoke_angle_step = 1.047172;

void draw_spoke_figure(double x, double y, double radius);
void spoke_branch(double x, double y, int depth, double angle);
void draw_spoke(double x, double y, double angle);
