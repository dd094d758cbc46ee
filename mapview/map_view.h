// The map view: the picture of the party's level from either map set, the zoom slider, the party
// arrow and the map cell of a right-click, all on the Map window's image control.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// The town picture's path with "<fit>", set once at start-up; level 0 shows it. Paths are UTF-16
// throughout, so any folder name works.
extern std::wstring townPath;

// The level whose picture was loaded last; 0 (the town) at start, which the image control shows
// from its creation.
extern int32_t lastShownLevel;

// The picture of `level`: the town path for 0, else below the current directory as it is now, from
// the alternate set when `alternate` is 1.
std::wstring BuildMapPath(int32_t level, int alternate);

// Loads the picture with the view (zoom and scroll) of the picture before, unless the party is in
// the town; sets the zoom slider's range. Nothing happens for an empty path.
void LoadMapPicture(HWND window, const std::wstring& path);

// The picture of the party's level from the set `alternate`, then the markers of that level; the
// view of another level ends here.
void ShowMapOfLevel(HWND window, int alternate);

// The alternate-set checkbox was clicked: the same level from the set the box now names.
void ReloadMapForCheckbox(HWND window);

// The zoom (a slider position) that the first dungeon level shown in this run gets, as KOR.ini
// remembers it; until then the view is the town's.
void SetStartZoom(int sliderPosition);

// The zoom slider's position once a level has given it its range; none before.
std::optional<int> SliderZoomPosition(HWND window);

// The slider's position / 1000 becomes the zoom, keeping the view's centre steady.
void ApplySliderZoom(HWND window);

// The arrow on the party's cell, turned to its facing; parked in the town and while another level
// is on show.
void PlaceArrow();

// A right-click forwarded by the image control: its map cell becomes the click cell and the
// Annotation dialog opens for it. Clicks that do not come from the image control are ignored.
void CellFromClick(HWND window, LPARAM lParam);

// Following the party. The player's setting (F, the system menu, KOR.ini) is on at start; any
// scrolling by the player pauses it until Home or the setting is chosen again. While it is on,
// each poll tick scrolls the view so the arrow stays two cells inside it, centring it on a level
// change or a jump.
bool FollowingParty();  // the setting is on and not paused
bool FollowSetting();
void SetFollowSetting(bool on);  // also resumes following, with the arrow centred
void PauseFollowing();
void FollowParty(HWND window);  // after every poll tick
// Home: the party's level again, the arrow centred, following on.
void CentreOnParty(HWND window);

// Zooms by `steps` (+ in, - out) through the slider, within its range, keeping the picture point
// under `anchor` (client pixels of the image control) in place; without an anchor, the arrow while
// following, else the view's centre. Nothing in the town, where the slider is off.
void ZoomBySteps(HWND window, int steps, const POINT* anchor);

// Scrolls the view by whole steps of a few cells (the arrow keys); the player's own scrolling.
void PanView(HWND window, int stepsX, int stepsY);

// The map of `level` with its markers and without the arrow, the party staying where it is; the
// caption says which level is on show. The party's own level shows the party again.
void ShowOtherLevel(HWND window, int32_t level);

// The map of `level` (the party's or another) with the view centred on cell (x, y), following
// paused: where a note lies.
void ShowCell(HWND window, int32_t level, long double x, long double y);

// The Map window's caption, with the level on show when it is not the party's, and a word when
// that level has no picture.
void ShowViewedLevelInCaption(HWND window);

// Page Up (-1) and Page Down (+1): the map of the nearest level in that direction that has a
// picture in the chosen set, with its markers and without the arrow; the caption says which.
// Reaching the party's level shows the party again.
void ShowNextLevelWithPicture(HWND window, int direction);
