#pragma once

// Whether the next print of the registration card opens the designer instead of the preview.
// "Çıktı Dizaynı" sets it, the front-office window sets it on each key press to whether Ctrl alone
// is held, and every print or design clears it.
bool CardDesignFlag();
void SetCardDesignFlag(bool design);
