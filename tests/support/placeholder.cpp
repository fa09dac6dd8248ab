namespace bassline::test {}
