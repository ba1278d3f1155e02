// The hollow-circuit program's runner (filled in with the frame loop and options).
