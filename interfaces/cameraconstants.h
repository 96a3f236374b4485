#ifndef CAMERACONSTANTS_H
#define CAMERACONSTANTS_H

// The calibration and the conditions that a radiometric camera stores with
// each photo: what turns its raw sensor values into temperatures. All
// temperatures in degrees Celsius, the distance in metres, the humidity in
// percent; the Planck and atmosphere constants as the camera gives them.
struct CameraConstants
{
    double emissivity = 1.0;
    double distanceM = 1.0;
    double reflectedC = 20.0;
    double atmosphericC = 20.0;
    double windowC = 20.0;
    double windowTransmission = 1.0;   // 1: no window in front of the lens
    double humidity = 50.0;

    double planckR1 = 0.0;
    double planckR2 = 0.0;
    double planckB = 0.0;
    double planckF = 1.0;
    double planckO = 0.0;

    double alpha1 = 0.0;
    double alpha2 = 0.0;
    double beta1 = 0.0;
    double beta2 = 0.0;
    double atmosphericX = 1.0;
};

#endif // CAMERACONSTANTS_H
