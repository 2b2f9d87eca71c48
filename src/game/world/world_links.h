#pragma once

/// Gives the characters and items the map's searches and the camera's window: their links to the
/// world, filled once at start-up.
void World_FillLinks();
