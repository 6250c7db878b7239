# One test program per engine; each file list is owned by that engine's tests.
