// A shared object that the private-frameworks test lays out as a bundle's
// executable and loads.
extern "C" int DravonTestFrameworkAnswer()
{
    return 42;
}
