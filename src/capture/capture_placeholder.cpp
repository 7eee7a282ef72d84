// Replaced by this subsystem's first source file.
