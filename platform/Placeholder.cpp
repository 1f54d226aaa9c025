// Replaced as the stand-in grows.
