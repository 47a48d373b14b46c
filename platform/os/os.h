#pragma once
// Operating-system services of the editor; implementations per system under platform/os/<system>.
